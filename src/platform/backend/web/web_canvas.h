#pragma once
// The page's canvas as the frame loop's surface: a WebGL2 context (the GL
// renderer's GLES 3.0 dialect) whose drawing buffer follows the canvas's CSS
// size times devicePixelRatio, so the picture is sharp on a phone's dense
// screen, and whose safe-area insets are the page's env(safe-area-inset-*).
// Where frames come too slowly the drawing buffer is made smaller
// (SetResolution), down to one pixel per CSS pixel: the layout and touches
// keep to the full size, and only the pixels drawn are fewer. Drawing the
// whole frame smaller, the interface too, was chosen over a smaller scene
// stretched under a full-size interface: the stretch and the full-size
// buffer cost a software GL (SwiftShader) a third of its frame rate, and
// the compositor scales a smaller canvas at no cost of ours.
// Follow() catches resizes, rotations and zoom; the backend calls it before
// each frame. The browser shows what was drawn when the frame's callback
// returns, so Present() has nothing to do.
//
// The browser may take the WebGL context away (memory pressure, a GPU
// reset, a long time in the background) and give a fresh one later: the
// canvas asks for that (webglcontextlost's default prevented), has nothing
// to draw on until it comes (Drawable), and tells the backend of both, which
// lets the renderer's GL objects go and has them made again in the new one.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace gs {

class WebCanvas : public Surface {
 public:
  // `selector` names the canvas ("#canvas"). Null, with `error` set, when the
  // browser gives no WebGL2 context.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
  ~WebCanvas() override;

  // Sizes the drawing buffer to the canvas's CSS size times the pixel ratio,
  // and rereads the safe area, when either changed. True when they did.
  bool Follow();
  // Drawing-buffer pixels per CSS pixel, per axis (touch and mouse positions
  // come in CSS pixels).
  glm::vec2 CssScale() const { return cssScale_; }
  // Called as the context is lost, and as a new one is given.
  void OnContext(std::function<void()> lost, std::function<void()> restored) {
    onLost_ = std::move(lost);
    onRestored_ = std::move(restored);
  }

  glm::ivec2 PixelSize() const override { return size_; }
  float PixelRatio() const override { return ratio_; }
  SafeAreaInsets SafeArea() const override { return safeArea_; }
  void Present() override {}
  bool Drawable() const override { return !lost_; }
  // The drawing buffer becomes that share of PixelSize(); the page's CSS
  // stretches the canvas over the same place, so the compositor, which
  // draws the canvas onto the screen in any case, scales it on the way.
  void SetResolution(float fraction) override;
  glm::ivec2 DrawingSize() const override { return drawing_; }

 private:
  WebCanvas() = default;
  static int OnContextEvent(int type, const void* reserved, void* self);
  void Resize();  // the drawing buffer to drawing_, when that changed
  std::string selector_;
  int context_ = 0;  // the EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  glm::dvec2 css_{0.0};
  float ratio_ = 1.f;
  glm::ivec2 size_{1};
  float fraction_ = 1.f;
  glm::ivec2 drawing_{0};  // the drawing buffer: size_ times fraction_
  glm::vec2 cssScale_{1.f};
  SafeAreaInsets safeArea_;
  bool lost_ = false;
  std::function<void()> onLost_, onRestored_;
};

}  // namespace gs
