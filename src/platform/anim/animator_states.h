#pragma once
// An animator's states, shared by the copies of one template until a copy
// changes its own: spawning a jewel copies no clip data, only a handle. Reads
// go to the shared list; the first change (a state assigned, added or edited
// through the non-const index) gives the animator a list of its own first, so
// every copy still behaves as if it held its own list.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace gs {

class AnimatorStates {
 public:
  AnimatorStates() = default;
  AnimatorStates(std::vector<AnimatorState> states);  // NOLINT: a list of states is one
  AnimatorStates(std::initializer_list<AnimatorState> states) : AnimatorStates(std::vector<AnimatorState>(states)) {}

  size_t size() const { return data_ ? data_->size() : 0; }
  bool empty() const { return size() == 0; }
  const AnimatorState& operator[](size_t i) const { return (*data_)[i]; }
  AnimatorState& operator[](size_t i) { return Own()[i]; }
  const AnimatorState* begin() const { return data_ ? data_->data() : nullptr; }
  const AnimatorState* end() const { return data_ ? data_->data() + data_->size() : nullptr; }
  void push_back(AnimatorState state) { Own().push_back(std::move(state)); }
  void clear() { data_.reset(); }

 private:
  std::vector<AnimatorState>& Own();
  std::shared_ptr<std::vector<AnimatorState>> data_;
};

}  // namespace gs
