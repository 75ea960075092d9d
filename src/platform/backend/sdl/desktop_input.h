#pragma once
// The window's input as the game sees it: the left mouse button is a finger
// (finger 0), touch-screen fingers are fingers 1, 2, ... in the order they
// came down, and every event is queued for the next simulation frame in
// screen pixels. Escape and focus loss press interface controls by name, but
// only when a press there would act: the control is shown, on screen, and the
// topmost thing under its centre (so Escape never reaches a pause button
// hidden under the pause menu, nor one parked off screen while the menu,
// the chest or an end screen is up).
//
// FeedSdlEvent translates SDL events into these calls; mouse events that SDL
// synthesises from touches are dropped there, so a tap never counts twice.
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

union SDL_Event;

namespace gs {

class World;
struct DesktopOptions;

class DesktopInput {
 public:
  DesktopInput(World& world, const DesktopOptions& options) : world_(world), options_(options) {}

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
  const DesktopOptions& options_;
  bool mouseDown_ = false;
  bool hadFocus_ = false;
  static constexpr int64_t kFree = INT64_MIN;
  std::vector<int64_t> fingers_;  // touch finger ids by slot; kFree marks a free slot
};

// Feeds one SDL event to the input. `pointScale` turns window points into
// drawable pixels (high-DPI screens), `drawable` is the drawable size for
// touch coordinates, which SDL gives as 0..1. Returns whether the event was input.
bool FeedSdlEvent(const SDL_Event& event, DesktopInput& input, glm::vec2 pointScale, glm::vec2 drawable);

}  // namespace gs
