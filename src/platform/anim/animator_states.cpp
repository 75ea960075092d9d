/*
 * Gives each holder of a shared state list its own copy before a change.
 */
#include "platform/anim/animator_states.h"

namespace gs {

AnimatorStates::AnimatorStates(std::vector<AnimatorState> states)
    : data_(std::make_shared<std::vector<AnimatorState>>(std::move(states))) {}

std::vector<AnimatorState>& AnimatorStates::Own() {
  if (!data_) {
    data_ = std::make_shared<std::vector<AnimatorState>>();
  } else if (data_.use_count() > 1) {
    // A count above one means another holder still reads this list.
    data_ = std::make_shared<std::vector<AnimatorState>>(*data_);
  }
  return *data_;
}

}  // namespace gs
