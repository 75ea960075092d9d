#pragma once
// Touch events waiting for their frame, in frame order; events of one frame
// keep the order they were pushed in. A backend pushes, the input system
// takes out what is due at the start of each frame. Events stamped with a
// frame that has already passed are delivered at the next start of a frame.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input/touch_event.h"

namespace gs {

class InputQueue {
 public:
  void Push(TouchEvent e);
  // Moves every event due in or before `frame` to the end of `out`, in order.
  void TakeDue(int64_t frame, std::vector<TouchEvent>& out);
  bool Empty() const { return events_.empty(); }
  size_t Size() const { return events_.size(); }
  void Clear() { events_.clear(); }

 private:
  std::deque<TouchEvent> events_;  // sorted by frame, stable
};

}  // namespace gs
