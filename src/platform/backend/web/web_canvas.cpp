/*
 * Holds a WebGL2 context on the page's canvas and keeps its sizes in step with the page. Follow()
 * measures the canvas and derives the full pixel size, the CSS scale and the safe area from it;
 * Resize() then applies the resolution fraction to get the drawing buffer, whether the page or
 * SetResolution() caused the change. Context events only flip lost_ and pass the news on.
 */
#include "platform/backend/web/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

extern "C" void gemspire_web_safe_area(float* leftTopRightBottom);

namespace gs {

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // the game paints every pixel; an opaque canvas composites faster
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // as on the desktop; the dense screen does the rest
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
  // Emscripten reports failure as zero or a negative value.
  if (context <= 0) {
    error = "this browser gives no WebGL2 context";
    return nullptr;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    error = "the WebGL2 context cannot be made current";
    return nullptr;
  }
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->selector_ = selector;
  canvas->context_ = context;
  // Measured once here, so the sizes are right before the first frame.
  canvas->Follow();
  // The browser keeps this raw pointer. Moving the unique_ptr is fine, as the object itself stays
  // where it is.
  emscripten_set_webglcontextlost_callback(selector.c_str(), canvas.get(), EM_FALSE, &WebCanvas::OnContextEvent);
  emscripten_set_webglcontextrestored_callback(selector.c_str(), canvas.get(), EM_FALSE, &WebCanvas::OnContextEvent);
  return canvas;
}

int WebCanvas::OnContextEvent(int type, const void*, void* self) {
  auto& canvas = *static_cast<WebCanvas*>(self);
  canvas.lost_ = type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST;
  // lost_ is already updated here, so a callback that asks Drawable() gets the new answer.
  const auto& told = canvas.lost_ ? canvas.onLost_ : canvas.onRestored_;
  if (told) told();
  return EM_TRUE;  // a lost context's default prevented: the browser may give a new one
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Follow() {
  glm::dvec2 css(0.0);
  emscripten_get_element_css_size(selector_.c_str(), &css.x, &css.y);
  const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  if (css == css_ && ratio == ratio_) return false;
  css_ = css;
  ratio_ = ratio > 0.f ? ratio : 1.f;
  // 411.4 CSS pixels at a ratio of 2.625 are 1079.925, rounded to 1080; a collapsed canvas still
  // gets one pixel.
  size_ =
      glm::max(glm::ivec2(static_cast<int>(std::lround(css.x * ratio_)), static_cast<int>(std::lround(css.y * ratio_))),
               glm::ivec2(1));
  Resize();
  // Taken from the rounded size, not the ratio, so that a touch at the canvas's far edge lands
  // exactly on size_.
  cssScale_ = css.x > 0.0 && css.y > 0.0 ? glm::vec2(glm::dvec2(size_) / css) : glm::vec2(ratio_);

  float insets[4] = {0.f, 0.f, 0.f, 0.f};
  gemspire_web_safe_area(insets);
  // The insets come in CSS pixels: 47 at a scale of 3 become 141.
  safeArea_ = {insets[0] * cssScale_.x, insets[1] * cssScale_.y, insets[2] * cssScale_.x, insets[3] * cssScale_.y};
  return true;
}

void WebCanvas::SetResolution(float fraction) {
  fraction = std::clamp(fraction, 0.05f, 1.f);
  if (fraction == fraction_) return;
  fraction_ = fraction;
  Resize();
}

void WebCanvas::Resize() {
  const glm::ivec2 drawing = glm::max(glm::ivec2(glm::round(glm::vec2(size_) * fraction_)), glm::ivec2(1));
  // Setting a canvas's size clears it even when the size is the same, so an unchanged one is left
  // alone.
  if (drawing == drawing_) return;
  drawing_ = drawing;
  emscripten_set_canvas_element_size(selector_.c_str(), drawing_.x, drawing_.y);
}

}  // namespace gs
