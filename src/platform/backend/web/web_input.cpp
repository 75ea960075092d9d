#include "platform/backend/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "platform/backend/web/web_canvas.h"
#include "platform/input/screen_input.h"

extern "C" {
void gemspire_web_on_page_hide(void (*callback)(void*), void* userData);
void gemspire_web_watch_back(void (*callback)(void*), void* userData);
void gemspire_web_watch_sideways(void (*callback)(void*, int), void* userData);
}

namespace gs {

namespace {

constexpr unsigned short kLeftButton = 0;

}  // namespace

WebInput::WebInput(ScreenInput& input, const WebCanvas& canvas, std::string selector, std::function<void()> onHide,
                   std::function<void(bool taken)> answerBack)
    : input_(input),
      canvas_(canvas),
      selector_(std::move(selector)),
      onHide_(std::move(onHide)),
      answerBack_(std::move(answerBack)) {
  const char* c = selector_.c_str();
  emscripten_set_touchstart_callback(c, this, EM_FALSE, &WebInput::OnTouch);
  emscripten_set_touchmove_callback(c, this, EM_FALSE, &WebInput::OnTouch);
  emscripten_set_touchend_callback(c, this, EM_FALSE, &WebInput::OnTouch);
  emscripten_set_touchcancel_callback(c, this, EM_FALSE, &WebInput::OnTouch);
  // The button goes down on the canvas; moves and the release are followed
  // on the whole page. The canvas's own events (which come first: the page's
  // listen while bubbling) say where the canvas is.
  emscripten_set_mousedown_callback(c, this, EM_FALSE, &WebInput::OnCanvasMouse);
  emscripten_set_mousemove_callback(c, this, EM_FALSE, &WebInput::OnCanvasMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebInput::OnPageMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebInput::OnPageMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebInput::OnKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebInput::OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebInput::OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebInput::OnVisibility);
  gemspire_web_on_page_hide(&WebInput::OnPageHide, this);
  gemspire_web_watch_back(&WebInput::OnHistoryBack, this);
  gemspire_web_watch_sideways(&WebInput::OnSideways, this);
  // A page that opens visible has the player's attention, as a window that
  // opens has focus: leaving it from now on pauses.
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && !visibility.hidden)
    input_.FocusGained();
}

WebInput::~WebInput() {
  // pagehide's listener stays; the backend keeps this object for the page's life.
  emscripten_html5_remove_all_event_listeners();
}

glm::vec2 WebInput::ToPixels(glm::vec2 css) const { return css * canvas_.CssScale(); }

int WebInput::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 px = in.ToPixels(glm::vec2(static_cast<float>(t.targetX), static_cast<float>(t.targetY)));
    const auto id = static_cast<int64_t>(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      in.input_.FingerDown(id, px);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
      in.input_.FingerMove(id, px);
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      in.input_.FingerCancel(id, px);  // the system took the gesture: no throw
    else
      in.input_.FingerUp(id, px);
  }
  // No scrolling, zooming, long-press menu or mouse events made up from it; a
  // cancel has nothing left to prevent (and may not be prevented).
  return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

int WebInput::OnCanvasMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  const glm::vec2 client(static_cast<float>(e->clientX), static_cast<float>(e->clientY));
  const glm::vec2 target(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  in.canvasOffset_ = client - target;
  if (type != EMSCRIPTEN_EVENT_MOUSEDOWN || e->button != kLeftButton) return EM_FALSE;
  in.input_.MouseDown(in.ToPixels(target));
  return EM_TRUE;
}

int WebInput::OnPageMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  const glm::vec2 px =
      in.ToPixels(glm::vec2(static_cast<float>(e->clientX), static_cast<float>(e->clientY)) - in.canvasOffset_);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
    in.input_.MouseMove(px);
  else if (e->button == kLeftButton)
    in.input_.MouseUp(px);
  return EM_FALSE;
}

int WebInput::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
  if (std::strcmp(e->key, "Escape") != 0 || e->repeat) return EM_FALSE;
  static_cast<WebInput*>(self)->input_.Escape();
  return EM_TRUE;
}

int WebInput::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  if (type == EMSCRIPTEN_EVENT_FOCUS)
    in.Return();
  else
    in.Leave();
  return EM_FALSE;
}

int WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto& in = *static_cast<WebInput*>(self);
  if (e->hidden)
    in.Leave();
  else
    in.Return();
  return EM_FALSE;
}

void WebInput::OnPageHide(void* self) { static_cast<WebInput*>(self)->Leave(); }

// Held sideways, the page's upright screen covers the game: the game is
// paused, and back changes nothing under it (a resume would play unseen).
void WebInput::OnHistoryBack(void* self) {
  auto& in = *static_cast<WebInput*>(self);
  if (in.sideways_)
    in.answerBack_(true);
  else
    in.input_.Back(kHistoryBack);
}

void WebInput::OnSideways(void* self, int sideways) {
  auto& in = *static_cast<WebInput*>(self);
  in.sideways_ = sideways != 0;
  if (in.sideways_) in.input_.Unseen();
}

void WebInput::Leave() {
  input_.FocusLost();  // blur, visibilitychange and pagehide often come together: pausing twice is pausing
  if (onHide_) onHide_();
}

void WebInput::Return() { input_.FocusGained(); }

}  // namespace gs
