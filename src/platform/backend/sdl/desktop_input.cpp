/*
 * Translates SDL events into touches and named presses on the world's input queue. FeedSdlEvent
 * converts coordinates to drawable pixels and picks the DesktopInput call; mouse and finger calls
 * go through Push, which stamps the world's current frame count. Finger calls first map SDL's id
 * to a slot through FingerSlot. Escape and focus loss go through PressIfItWouldAct, which asks the
 * UI before it queues anything.
 */
#include "platform/backend/sdl/desktop_input.h"

#include <SDL2/SDL.h>

#include "platform/backend/sdl/desktop_options.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {

void DesktopInput::Push(int type, glm::vec2 px, int finger) {
  TouchEvent e;
  e.type = static_cast<TouchEvent::Type>(type);
  e.frame = world_.FrameCount();
  e.position = px;
  e.finger = finger;
  world_.System<InputSystem>().Queue().Push(std::move(e));
}

void DesktopInput::MouseDown(glm::vec2 px) {
  if (mouseDown_) return;
  mouseDown_ = true;
  Push(static_cast<int>(TouchEvent::Type::Down), px, 0);
}

// Moves are queued even with the button up, unlike MouseUp, which needs a matching MouseDown.
void DesktopInput::MouseMove(glm::vec2 px) { Push(static_cast<int>(TouchEvent::Type::Move), px, 0); }

void DesktopInput::MouseUp(glm::vec2 px) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  Push(static_cast<int>(TouchEvent::Type::Up), px, 0);
}

// Finds the slot of a finger, or with `add` gives it the lowest free one. The whole list is
// searched for the id first, so one finger never holds two slots. If A and B hold slots 0 and 1
// and A lifts, the next finger takes slot 0 while B keeps 1.
int DesktopInput::FingerSlot(int64_t id, bool add) {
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

void DesktopInput::FingerDown(int64_t id, glm::vec2 px) {
  if (FingerSlot(id, false) >= 0) return;  // already down
  // Slots count from 0, and the 1 added keeps touches apart from the mouse, which is finger 0.
  Push(static_cast<int>(TouchEvent::Type::Down), px, FingerSlot(id, true) + 1);
}

void DesktopInput::FingerMove(int64_t id, glm::vec2 px) {
  const int slot = FingerSlot(id, false);
  if (slot >= 0) Push(static_cast<int>(TouchEvent::Type::Move), px, slot + 1);
}

void DesktopInput::FingerUp(int64_t id, glm::vec2 px) {
  const int slot = FingerSlot(id, false);
  if (slot < 0) return;
  Push(static_cast<int>(TouchEvent::Type::Up), px, slot + 1);
  // Marked free rather than erased: erasing would shift later slots and change the numbers of
  // fingers still down.
  fingers_[static_cast<size_t>(slot)] = kFree;
}

bool DesktopInput::WouldAct(std::string_view name) const {
  return world_.System<UiSystem>().NamedPressRefusal(name).empty();
}

bool DesktopInput::PressIfItWouldAct(std::string_view name) {
  if (name.empty() || !WouldAct(name)) return false;
  world_.System<InputSystem>().Queue().Push(TouchEvent::Press(world_.FrameCount(), std::string(name)));
  return true;
}

void DesktopInput::Escape() {
  // The order of the list is the priority, and one Escape queues at most one press.
  for (const std::string& name : options_.escapeControls)
    if (PressIfItWouldAct(name)) return;
}

void DesktopInput::FocusLost() {
  // hadFocus_ stays set after the first gain, so it only filters out a loss reported before the
  // window ever had focus.
  if (hadFocus_ && options_.pauseOnFocusLoss) PressIfItWouldAct(options_.focusPauseControl);
}

bool FeedSdlEvent(const SDL_Event& event, DesktopInput& input, glm::vec2 pointScale, glm::vec2 drawable) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      const glm::vec2 px = glm::vec2(event.button.x, event.button.y) * pointScale;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.MouseDown(px);
      else
        input.MouseUp(px);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.MouseMove(glm::vec2(event.motion.x, event.motion.y) * pointScale);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A touch at (0.5, 0.25) on a 1920 x 1080 drawable lands at (960, 270); pointScale is not
      // applied, as these are not window points.
      const glm::vec2 px = glm::vec2(event.tfinger.x, event.tfinger.y) * drawable;
      const auto id = static_cast<int64_t>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN)
        input.FingerDown(id, px);
      else if (event.type == SDL_FINGERMOTION)
        input.FingerMove(id, px);
      else
        input.FingerUp(id, px);
      return true;
    }
    case SDL_KEYDOWN:
      // Key repeats are ignored, or holding Escape could press one control after another as the
      // interface changes.
      if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
        input.Escape();
        return true;
      }
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        input.FocusGained();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.FocusLost();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace gs
