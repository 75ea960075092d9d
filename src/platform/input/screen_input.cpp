/*
 * Turns device calls into TouchEvents stamped with the world's current frame count and queues them
 * on the InputSystem. Touches go through Push, which drops them in a watched run, while Back and
 * Unseen queue their events directly. A finger's slot is claimed on its down and freed on its up
 * or cancel.
 */
#include "platform/input/screen_input.h"

#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace gs {

void ScreenInput::Push(int type, glm::vec2 px, int finger) {
  if (controls_.watchOnly) {
    // A Cancel does not count as a tap here.
    if (type == static_cast<int>(TouchEvent::Type::Up) && controls_.watchTap) controls_.watchTap();
    return;
  }
  TouchEvent e;
  e.type = static_cast<TouchEvent::Type>(type);
  e.frame = world_.FrameCount();
  e.position = px;
  e.finger = finger;
  world_.System<InputSystem>().Queue().Push(std::move(e));
}

void ScreenInput::MouseDown(glm::vec2 px) {
  // A repeated press is dropped, so each Down is paired with one Up.
  if (mouseDown_) return;
  mouseDown_ = true;
  Push(static_cast<int>(TouchEvent::Type::Down), px, 0);
}

void ScreenInput::MouseMove(glm::vec2 px) { Push(static_cast<int>(TouchEvent::Type::Move), px, 0); }

void ScreenInput::MouseUp(glm::vec2 px) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  Push(static_cast<int>(TouchEvent::Type::Up), px, 0);
}

// The lowest free slot is reused: with ids 7 and 9 in slots 0 and 1, lifting 7 lets id 12 take
// slot 0, while 9 keeps its number.
int ScreenInput::FingerSlot(int64_t id, bool add) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == id) return static_cast<int>(i);
  if (!add) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == kFree) {
      fingers_[i] = id;
      return static_cast<int>(i);
    }
  fingers_.push_back(id);
  return static_cast<int>(fingers_.size() - 1);
}

void ScreenInput::FingerDown(int64_t id, glm::vec2 px) {
  if (FingerSlot(id, false) >= 0) return;  // already down
  Push(static_cast<int>(TouchEvent::Type::Down), px, FingerSlot(id, true) + 1);
}

void ScreenInput::FingerMove(int64_t id, glm::vec2 px) {
  const int slot = FingerSlot(id, false);
  if (slot >= 0) Push(static_cast<int>(TouchEvent::Type::Move), px, slot + 1);
}

void ScreenInput::FingerUp(int64_t id, glm::vec2 px) {
  const int slot = FingerSlot(id, false);
  if (slot < 0) return;
  Push(static_cast<int>(TouchEvent::Type::Up), px, slot + 1);
  // Marked free rather than erased, since erasing would renumber the fingers still down.
  fingers_[static_cast<size_t>(slot)] = kFree;
}

void ScreenInput::FingerCancel(int64_t id, glm::vec2 px) {
  const int slot = FingerSlot(id, false);
  if (slot < 0) return;
  Push(static_cast<int>(TouchEvent::Type::Cancel), px, slot + 1);
  fingers_[static_cast<size_t>(slot)] = kFree;
}

void ScreenInput::Back(std::string source) {
  // Back bypasses Push, so it needs its own check.
  if (controls_.watchOnly) return;
  world_.System<InputSystem>().Queue().Push(TouchEvent::BackKey(world_.FrameCount(), std::move(source)));
}

void ScreenInput::FocusLost() {
  // hadFocus_ is never reset, so only losses before the first gain are ignored.
  if (hadFocus_) Unseen();
}

void ScreenInput::Unseen() {
  if (controls_.pauseOnFocusLoss) world_.System<InputSystem>().Queue().Push(TouchEvent::Away(world_.FrameCount()));
}

}  // namespace gs
