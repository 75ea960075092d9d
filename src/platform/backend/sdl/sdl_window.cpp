/*
 * Opens an SDL window with a GL context and answers the frame loop's questions about it. Open()
 * does the work in a fixed order: hints, video start, window and context together, then the swap
 * interval, which needs a current context. The size queries ask SDL afresh on each call, so a
 * resize or a move to another display needs no bookkeeping here.
 */
#include "platform/backend/sdl/sdl_window.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <SDL2/SDL.h>

#include "platform/backend/sdl/desktop_options.h"
#include "platform/render/gl/gl.h"

namespace gs {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// SDL reads these attributes while it creates the window and the context, so this must run before
// each SDL_CreateWindow. The reset drops whatever an earlier try had set.
void AskForContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The GL driver that EGL/GLX loaded for the context is kept in memory until
// the process ends, even after SDL lets go of it. Unloading it buys nothing at
// exit, and a driver still loaded lets leak reports name the driver for what
// it keeps, instead of an anonymous unloaded module.
void KeepGlDriverLoaded() {
#if defined(__linux__)
  // RTLD_NOLOAD opens only what is already in memory, and RTLD_NODELETE then pins it, so the
  // returned handle need not be kept.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libLLVM")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero continues the walk; any other value would stop it at this module.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const DesktopOptions& options, std::string& error) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->offscreen_ = options.offscreen || !HasDisplay();
  if (w->offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches arrive as finger events; SDL's mouse copies of them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Keeps a fullscreen window on screen when the player switches to another one.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The API asked for is tried first, then the other. `error` keeps the latest failure, even when
  // the second try succeeds, so the returned pointer is what tells success.
  for (bool gles : {options.gles, !options.gles}) {
    AskForContext(gles);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight, flags);
    if (!window) {
      error = std::string("SDL window: ") + SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      error = std::string(gles ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError();
      // The window was made with the refused attributes; the next try needs one of its own.
      SDL_DestroyWindow(window);
      continue;
    }
    w->window_ = window;
    w->context_ = context;
    w->gles_ = gles;
    break;
  }
  if (!w->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Placed after the context exists, since the driver's modules are loaded by then.
  KeepGlDriverLoaded();
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  // Adaptive vsync first, then plain vsync; with neither the loop caps frames itself.
  w->vsync_ = options.vsync && !w->offscreen_ && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Some displays report a rate of 0 for unknown, which must not reach the frame pacing.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least one pixel per axis, so callers may divide by the size.
  return {std::max(w, 1), std::max(h, 1)};
}

glm::vec2 SdlWindow::PointScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const glm::ivec2 d = DrawableSize();
  // A window 800 points wide with a drawable of 1600 pixels gives 2. A zero window size gives 1
  // instead of a division by zero.
  return {w > 0 ? static_cast<float>(d.x) / static_cast<float>(w) : 1.f,
          h > 0 ? static_cast<float>(d.y) / static_cast<float>(h) : 1.f};
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::Present() {
  if (offscreen_) glFinish();
  Swap();
}

}  // namespace gs
