#pragma once
// The SDL window and its GL context: OpenGL 3.3 core first, OpenGL ES 3.0 when
// the driver refuses it (libepoxy resolves the functions of either). The
// window is high-DPI aware: drawing happens at the drawable's full pixel size,
// and mouse positions (in window points) are scaled to it. As the frame
// loop's surface it has no safe-area insets, and on the offscreen driver it
// finishes the GL work of each frame before the swap, so frame times are honest.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

struct SDL_Window;

namespace gs {

struct DesktopOptions;

class SdlWindow : public Surface {
 public:
  // Initialises SDL's video (the offscreen driver when asked or when there
  // is no display). Null with `error` set when no window or context can be had.
  static std::unique_ptr<SdlWindow> Open(const DesktopOptions& options, std::string& error);
  ~SdlWindow() override;

  bool Gles() const { return gles_; }
  bool Offscreen() const { return offscreen_; }
  // Whether swapping waits for the display (vsync took effect).
  bool Vsync() const { return vsync_; }
  // The display's refresh rate in Hz (60 when unknown).
  int RefreshRate() const;
  glm::ivec2 DrawableSize() const;
  // Drawable pixels per window point, per axis.
  glm::vec2 PointScale() const;
  void Swap();
  SDL_Window* Handle() const { return window_; }

  glm::ivec2 PixelSize() const override { return DrawableSize(); }
  float PixelRatio() const override { return PointScale().x; }
  SafeAreaInsets SafeArea() const override { return {}; }
  void Present() override;

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool offscreen_ = false;
  bool vsync_ = false;
};

}  // namespace gs
