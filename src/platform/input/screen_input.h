#pragma once
// A screen's input as the game sees it, whatever device it comes from: the
// mouse's left button is a finger (finger 0), touch-screen fingers are
// fingers 1, 2, ... in the order they came down, and every event is queued
// for the next simulation frame in screen pixels. The back key (Escape, a
// phone's back gesture) and the player's absence (focus lost, a page hidden,
// the picture lost) are queued as the app's own events: the app's handlers
// answer them (InputSystem), by its screens, not by what a finger could press.
//
// A backend translates its device's events into these calls (the desktop's
// SDL events in backend/sdl/sdl_input.h), dropping any mouse events the
// device makes up from touches, so a tap never counts twice.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gs {

class World;

// What the screen's input tells the app beyond touches.
struct ScreenControls {
  // The player's absence pauses (as a phone game pauses when the player
  // leaves it); off for --autoplay and --input runs, which nobody watches.
  bool pauseOnFocusLoss = true;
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
  // The system took the finger's touch: its press ends without a release.
  void FingerCancel(int64_t id, glm::vec2 px);
  // The back key; `source` names it for whoever is told of the app's answer.
  void Back(std::string source = "Escape");
  void Escape() { Back("Escape"); }
  void FocusGained() { hadFocus_ = true; }
  // Losing focus after having had it: the player has gone.
  void FocusLost();
  // The player cannot see the game, focus or not (its picture is lost).
  void Unseen();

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
