/*
 * Turns scripted taps and drags into touch events on the world's input queue. Tap and Drag build
 * on Feed, and the caller chooses the frame numbers.
 */
#include "platform/backend/headless/headless_input.h"

#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {

void HeadlessInput::SetScreenSize(int width, int height) { world_.System<UiSystem>().SetScreenSize(width, height); }

void HeadlessInput::Feed(const std::vector<TouchEvent>& events) {
  InputQueue& queue = world_.System<InputSystem>().Queue();
  for (const TouchEvent& e : events) queue.Push(e);
}

void HeadlessInput::Feed(const TouchEvent& e) { world_.System<InputSystem>().Queue().Push(e); }

void HeadlessInput::Tap(int64_t frame, glm::vec2 p, int64_t holdFrames) {
  Feed(TouchEvent::Down(frame, p));
  Feed(TouchEvent::Up(frame + holdFrames, p));
}

// From x = 0 to 100 in 4 frames starting at frame 10: down at 10, moves to 25, 50, 75 and 100 at
// frames 11 to 14, up at 14.
void HeadlessInput::Drag(int64_t frame, glm::vec2 from, glm::vec2 to, int frames) {
  if (frames < 1) frames = 1;
  Feed(TouchEvent::Down(frame, from));
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Feed(TouchEvent::Move(frame + i, from + (to - from) * t));
  }
  Feed(TouchEvent::Up(frame + frames, to));
}

}  // namespace gs
