#pragma once
// What a backend supplies to put the game on a device. Each backend is one
// folder beside this file: sdl/ for the desktop, web/ for the browser. A
// backend opens its device, hands the platform the pieces below, and then
// calls FrameLoop::Frame() once per display frame. We never block in a loop of
// our own: the desktop backend calls Frame() from its `while`, the browser's
// from requestAnimationFrame.
//
// A headless run (the runner, the balancing runs, the tests) has no backend
// and no frame loop: it steps the world itself, draws nothing, and keeps the
// world's own stand-ins, which record the sound played (HeadlessAudioBackend)
// and the haptics. Its touches come from the session driver (an input
// script's, the built-in player's), pushed on the input queue. headless/
// holds HeadlessInput, which does the same for the platform's tests: lists of
// touches, taps and drags fed to a world.
//
//  1. The drawing surface: a Surface (below), with a current GL 3.3 core,
//     GLES 3.0 or WebGL2 context, and a GlRenderer (render/gl/gl_renderer.h)
//     made for it. The frame loop hands its size, pixel ratio and safe-area
//     insets to the interface (UiSystem::SetScreen) whenever they change: it
//     keeps the widgets inside the insets and every touch target at least
//     48 device-independent pixels (points, CSS pixels) each way.
//  2. The input source: the device's events turned into ScreenInput calls
//     (input/screen_input.h), which queue them on the world's InputQueue
//     (input/input_queue.h) for the next frame. Mouse events the device makes
//     up from touches are dropped; a back key is ScreenInput::Escape().
//  3. The sound: an AudioBackend (audio/audio_backend.h) for
//     AudioMixer::SetBackend, before the first scene starts. InstallSound
//     (audio/openal/install_sound.h) gives OpenAlAudioBackend where a device
//     opens, and SilentAudioBackend where there is none or the run wants none.
//  4. Haptics: a HapticDevice (services/haptic_device.h) for
//     Haptics::SetDevice, or none: impacts are then only recorded.
//  5. The data folder: DataDir::Use(folder) before anything reads it
//     (files/data_dir.h), else its rule finds one. Saves are made durable by
//     AtomicWriteFile (files/atomic_file.h): a temporary file, synced, renamed
//     over the old one, the folder synced. A backend whose files are not
//     durable by themselves (a browser's IndexedDB-backed folder) mounts the
//     folder before the first read and flushes it after each save.
//  6. Focus and visibility: ScreenInput::FocusGained() and FocusLost() as the
//     player comes and goes; a hidden page or a minimised window counts as
//     lost focus, and a lost picture (a dropped GL context, a phone held
//     the wrong way up) is ScreenInput::Unseen(): the app pauses play. While
//     hidden, no Frame() is called: the frame pacer counts the gap as a
//     quarter second at most, and the game resumes where it was. A context
//     that comes back is drawn on again after GlRenderer::Release().
//     A surface that can show a frame drawn smaller, stretched (a browser's
//     canvas), offers SetResolution: the frame loop then lowers the
//     resolution while frames come too slowly (BackendOptions::adaptiveResolution).
//  7. The frame: a FrameLoop (backend/frame_loop.h). Start() once the surface,
//     sound and haptics are in place; Frame(seconds) once per display frame,
//     with the wall time since the last one; Finish() at the end. The backend
//     paces the calls (vsync, a frame cap of its own, or the browser) and
//     stops when Frame() returns false or the player closes the game.
#include <glm/glm.hpp>

#include "platform/ui/safe_area.h"

namespace gs {

// Where the frames go: a window's drawable, a browser's canvas.
class Surface {
 public:
  virtual ~Surface() = default;
  // The drawable's size in pixels (at least 1 x 1).
  virtual glm::ivec2 PixelSize() const = 0;
  // Pixels per window point (per CSS pixel in a browser): 2 on a high-DPI screen.
  virtual float PixelRatio() const = 0;
  virtual SafeAreaInsets SafeArea() const = 0;
  // Shows the frame just drawn (a buffer swap).
  virtual void Present() = 0;
  // Whether there is anything to draw on now: false while a browser has
  // taken the GL context away. The frames step on but draw nothing.
  virtual bool Drawable() const { return true; }
  // Frames drawn at `fraction` (0..1] of PixelSize() each way, which the
  // device stretches to the screen (render/render_scale.h): a surface that
  // cannot draws at full size. The layout and input keep to PixelSize().
  virtual void SetResolution(float fraction) { (void)fraction; }
  // The pixels a frame is drawn in: PixelSize(), or less after SetResolution.
  virtual glm::ivec2 DrawingSize() const { return PixelSize(); }
};

}  // namespace gs
