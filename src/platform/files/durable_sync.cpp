/*
 * Owed, running and waiting flags decide each start; a failure sets owed again and lengthens the
 * next delay.
 */
#include "platform/files/durable_sync.h"

#include <algorithm>

namespace gs {

bool DurableSync::TakeStart(bool urgent) {
  if (!owed_ || running_ || (waiting_ && !urgent)) return false;
  owed_ = false;
  running_ = true;
  waiting_ = false;
  return true;
}

bool DurableSync::Finished(bool ok) {
  running_ = false;
  if (ok) {
    failuresInRow_ = 0;
    return TakeStart();
  }
  ++failures_;
  ++failuresInRow_;
  owed_ = true;  // what it was copying is still owed
  waiting_ = true;
  return false;
}

int DurableSync::RetryDelayMs() const {
  int delay = kFirstRetryMs;
  // One failure gives 500 ms, two give 1000, six or more give 16000.
  for (int i = 1; i < failuresInRow_ && delay < kLastRetryMs; ++i) delay *= 2;
  return std::min(delay, kLastRetryMs);
}

}  // namespace gs
