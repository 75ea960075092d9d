#pragma once
// Delivers touch input at one fixed point of the frame: the start, before any
// component's step (the world's OnInput hook). Every event due in the frame
// goes, in order, to the widget system, which routes it to the widgets; so
// handlers of presses and releases run before the frame's Update steps.
//
//   auto& input = world.System<InputSystem>();
//   input.Queue().Push(TouchEvent::Down(world.FrameCount(), {540, 1500}));
//   world.Step();  // the press reaches the widget under (540, 1500)
//
// Two events are the app's, not a widget's: the back key and the player's
// absence. What they do depends on the app's screens, not on which buttons
// stand where (a pause button still sliding in must not stop a pause), so
// the app answers them through its handlers, at the same point of the frame.
#include <functional>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input_queue.h"

namespace gs {

class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world);

  InputQueue& Queue() { return queue_; }
  // Sees every event as it is delivered (the runner records input with it).
  void SetObserver(std::function<void(const TouchEvent&)> observer) { observer_ = std::move(observer); }
  size_t DeliveredCount() const { return delivered_; }

  // The app's answer to the back key: true when it took it (paused play,
  // closed a screen), false when there is nothing to go back to in the app
  // (its first screen: a page then lets the browser go back). Unset: never taken.
  void SetBackHandler(std::function<bool()> handler) { back_ = std::move(handler); }
  // The app's answer to the player's absence: pause play if it runs.
  void SetAwayHandler(std::function<void()> handler) { away_ = std::move(handler); }
  // Told what became of each back key delivered (a page keeps its history
  // entry while the app takes them).
  void SetBackAnswered(std::function<void(const TouchEvent&, bool taken)> observer) {
    backAnswered_ = std::move(observer);
  }

  void OnInput(World& world) override;

 private:
  World& world_;
  InputQueue queue_;
  std::vector<TouchEvent> due_;  // reused each frame
  std::function<void(const TouchEvent&)> observer_;
  std::function<bool()> back_;
  std::function<void()> away_;
  std::function<void(const TouchEvent&, bool)> backAnswered_;
  size_t delivered_ = 0;
};

}  // namespace gs
