#include "platform/backend/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace gs {

int FramePacer::Advance(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also NaN: a clock that went backwards
  lag_ = std::min(lag_ + seconds, kMaxLag);
  const int steps = static_cast<int>(std::floor((lag_ + kSnap) / kStep));
  lag_ -= steps * kStep;  // may go below zero by up to kSnap: owed, not forgiven
  return steps;
}

}  // namespace gs
