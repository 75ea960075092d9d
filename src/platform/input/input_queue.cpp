#include "platform/input/input_queue.h"

#include <algorithm>

namespace gs {

void InputQueue::Push(TouchEvent e) {
  // After every event of the same frame or earlier: pushes of one frame keep their order.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.frame,
                             [](int64_t frame, const TouchEvent& x) { return frame < x.frame; });
  events_.insert(at, std::move(e));
}

void InputQueue::TakeDue(int64_t frame, std::vector<TouchEvent>& out) {
  while (!events_.empty() && events_.front().frame <= frame) {
    out.push_back(std::move(events_.front()));
    events_.pop_front();
  }
}

}  // namespace gs
