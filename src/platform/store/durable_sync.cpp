/*
 * Hands out sync starts one at a time, clearing the debt before each run.
 */
#include "platform/store/durable_sync.h"

namespace gs {

bool DurableSync::TakeStart() {
  if (!owed_ || running_) return false;
  owed_ = false;
  running_ = true;
  return true;
}

bool DurableSync::Finished(bool ok) {
  running_ = false;
  if (!ok) ++failures_;
  return TakeStart();
}

}  // namespace gs
