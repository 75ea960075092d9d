#include "platform/input/input_system.h"

#include "platform/ui/ui_system.h"

namespace gs {

InputSystem::InputSystem(World& world) : world_(world) {
  // Made here, not from inside the frame's hooks: attaching a system while the
  // world walks its systems would upset that walk.
  world_.System<UiSystem>();
}

void InputSystem::OnInput(World& world) {
  due_.clear();
  queue_.TakeDue(world.FrameCount(), due_);
  if (due_.empty()) return;
  UiSystem* ui = world.FindSystem<UiSystem>();
  for (const TouchEvent& e : due_) {
    ++delivered_;
    if (observer_) observer_(e);
    if (e.type == TouchEvent::Type::Back) {
      const bool taken = back_ && back_();
      if (backAnswered_) backAnswered_(e, taken);
    } else if (e.type == TouchEvent::Type::Away) {
      if (away_) away_();
    } else if (ui) {
      ui->HandleTouch(e);
    }
  }
}

}  // namespace gs
