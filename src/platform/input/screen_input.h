#pragma once
// A screen's input as the game sees it, whatever device it comes from: the
// mouse's left button is a finger (finger 0), touch-screen fingers are
// fingers 1, 2, ... in the order they came down, and every event is queued
// for the next simulation frame in screen pixels. Escape (a phone's back
// button) and focus loss press interface controls by name, but only when a
// press there would act: the control is shown, on screen, and the topmost
// thing under its centre (so Escape never reaches a pause button hidden under
// the pause menu, nor one parked off screen while the menu, the chest or an
// end screen is up).
//
// A backend translates its device's events into these calls (the desktop's
// SDL events in backend/sdl/sdl_input.h), dropping any mouse events the
// device makes up from touches, so a tap never counts twice.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class World;

// Which controls Escape and focus loss press.
struct ScreenControls {
  // Escape presses the first of these widgets that a tap at its centre would
  // press right now; when none would, Escape does nothing. Resume comes first:
  // the pause button stays shown beside the pause menu, so while paused it
  // would otherwise be pressed again instead.
  std::vector<std::string> escapeControls{"resumeButton", "pauseButton"};
  // Losing focus after having had it presses this widget when it is
  // pressable, as a phone game pauses when the player leaves it.
  std::string focusPauseControl = "pauseButton";
  bool pauseOnFocusLoss = true;  // off for --autoplay and --input runs
  // A run being watched (a replay of a shared run): the screen's touches and
  // keys never reach the game; a finger or button lifted calls watchTap.
  bool watchOnly = false;
  std::function<void()> watchTap;
};

class ScreenInput {
 public:
  ScreenInput(World& world, const ScreenControls& controls) : world_(world), controls_(controls) {}

  void MouseDown(glm::vec2 px);
  void MouseMove(glm::vec2 px);
  void MouseUp(glm::vec2 px);
  void FingerDown(int64_t id, glm::vec2 px);
  void FingerMove(int64_t id, glm::vec2 px);
  void FingerUp(int64_t id, glm::vec2 px);
  void Escape();
  void FocusGained() { hadFocus_ = true; }
  void FocusLost();

  // Queues a press of the named control when pressing it would act now.
  bool PressIfItWouldAct(std::string_view name);
  bool WouldAct(std::string_view name) const;

 private:
  int FingerSlot(int64_t id, bool add);
  void Push(int type, glm::vec2 px, int finger);

  World& world_;
  const ScreenControls& controls_;
  bool mouseDown_ = false;
  bool hadFocus_ = false;
  static constexpr int64_t kFree = INT64_MIN;
  std::vector<int64_t> fingers_;  // touch finger ids by slot; kFree marks a free slot
};

}  // namespace gs
