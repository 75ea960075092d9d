#pragma once
// The game in a window: opens an SDL2 window with an OpenGL 3.3 core context
// (OpenGL ES 3.0 when that is refused), installs the sound device, the haptic
// device and the window's input, then calls the frame loop once per display
// frame: the world runs at its fixed 60 frames per second of game time, and
// the newest state is drawn every display frame.
//
// The app registers its scenes and loads the first one from
// DesktopOptions::startScene, once the screen size is known;
// RunDesktop only drives it. Returns 0 when the run ended normally, 1 when no
// window or GL context could be had (the reason is logged) or the app's start
// failed.
#include "platform/backend/sdl/desktop_options.h"

namespace gs {

class World;

int RunDesktop(World& world, const DesktopOptions& options);

}  // namespace gs
