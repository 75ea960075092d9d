#pragma once
// Delivers touch input at one fixed point of the frame: the start, before any
// component's step (the world's OnInput hook). Every event due in the frame
// goes, in order, to the widget system, which routes it to the widgets; so
// handlers of presses and releases run before the frame's Update steps.
//
//   auto& input = world.System<InputSystem>();
//   input.Queue().Push(TouchEvent::Down(world.FrameCount(), {540, 1500}));
//   world.Step();  // the press reaches the widget under (540, 1500)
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

  void OnInput(World& world) override;

 private:
  World& world_;
  InputQueue queue_;
  std::vector<TouchEvent> due_;  // reused each frame
  std::function<void(const TouchEvent&)> observer_;
  size_t delivered_ = 0;
};

}  // namespace gs
