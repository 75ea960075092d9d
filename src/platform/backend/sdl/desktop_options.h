#pragma once
// What the app asks of the desktop window: what every backend is asked
// (BackendOptions: the frame loop's callbacks, screenshots, controls, sound)
// and the window's own settings.
#include <string>

#include "platform/backend/backend_options.h"

namespace gs {

using DesktopScreenshot = FrameScreenshot;  // the name the desktop's options gave it first

struct DesktopOptions : BackendOptions {
  std::string title = "Gemspire";
  int windowWidth = 540;  // window points; the drawable may be larger on high-DPI screens
  int windowHeight = 960;
  bool fullscreen = false;
  // SDL's offscreen driver (no display at all). Chosen by itself when neither
  // DISPLAY nor WAYLAND_DISPLAY is set.
  bool offscreen = false;
  bool vsync = true;  // ask for vsync; a frame cap stands in where the display refuses
  // Ask for OpenGL ES 3.0 first, the dialect of the browser build's WebGL2
  // (its shaders can then be checked on the desktop); else OpenGL 3.3 first.
  bool gles = false;
};

}  // namespace gs
