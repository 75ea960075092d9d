#pragma once
// The page's events as the screen's input: every finger of a touch screen
// (the first one down owns the pointer, as on the desktop), the mouse's left
// button on a desktop browser, Escape, and the page's focus. Touch events are
// taken whole (their default prevented), so the browser neither scrolls,
// zooms nor opens a long-press menu, nor makes up mouse events from them: a
// tap never counts twice. A drag that leaves the canvas keeps going until
// the button is released anywhere on the page.
//
// A touch the system cancels (touchcancel: it took the gesture, a
// notification was pulled down) ends its drag without a throw.
//
// Leaving the page pauses, through ScreenInput's focus path: the window
// losing focus, the page hidden (visibilitychange: another tab, the phone's
// home screen, the screen off), and pagehide; so does a phone held sideways
// (the page covers the game with its upright screen then). `onHide` runs as
// the page hides, for work that cannot wait for a frame that may never come.
//
// The back gesture lands on the page's own history entry (web_library.js)
// and is the back key of the game, named kHistoryBack; the backend tells the
// page what the game did with it (`answerBack`).
#include <functional>
#include <glm/glm.hpp>
#include <string>

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;

namespace gs {

class ScreenInput;
class WebCanvas;

class WebInput {
 public:
  static constexpr const char* kHistoryBack = "history";

  // `selector` names the canvas the touches and clicks land on. `answerBack`
  // tells the page whether a back from its history was taken.
  WebInput(ScreenInput& input, const WebCanvas& canvas, std::string selector, std::function<void()> onHide,
           std::function<void(bool taken)> answerBack);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

 private:
  // The html5 callbacks (EM_BOOL is an int); `self` is this object.
  static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static int OnCanvasMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static int OnPageMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static int OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static int OnFocus(int type, const EmscriptenFocusEvent* e, void* self);
  static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static void OnPageHide(void* self);
  static void OnHistoryBack(void* self);
  static void OnSideways(void* self, int sideways);
  void Leave();
  void Return();
  glm::vec2 ToPixels(glm::vec2 css) const;

  ScreenInput& input_;
  const WebCanvas& canvas_;
  std::string selector_;
  std::function<void()> onHide_;
  std::function<void(bool)> answerBack_;
  glm::vec2 canvasOffset_{0.f};  // the canvas's top left in the page's client coordinates
  bool sideways_ = false;        // the page's upright screen covers the game
};

}  // namespace gs
