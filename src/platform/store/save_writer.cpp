/*
 * Passes jobs to one worker thread through a single slot guarded by a mutex. Write fills the slot,
 * Run empties it and leaves a result for TakeResult. One condition variable wakes both the worker
 * and Wait, so each rechecks its own condition.
 */
#include "platform/store/save_writer.h"

#include <utility>

namespace gs {

SaveWriter::~SaveWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();  // the worker runs what is queued first
}

void SaveWriter::Write(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = std::move(job);
    result_.reset();  // what ends before this job counts no more
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

std::optional<AtomicWriteResult> SaveWriter::TakeResult() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (queued_ || running_) return std::nullopt;
  return std::exchange(result_, std::nullopt);
}

void SaveWriter::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !queued_ && !running_; });
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return queued_ || stopping_; });
    if (!queued_) return;  // stopping, with nothing left to write
    Job job = std::move(*queued_);
    // A moved-from optional still holds a value, so the slot must be emptied by hand. Setting
    // running_ under the same lock keeps Wait and TakeResult from seeing an idle moment before the
    // job runs.
    queued_.reset();
    running_ = true;
    lock.unlock();
    AtomicWriteResult result = job();
    lock.lock();
    running_ = false;
    result_ = std::move(result);
    changed_.notify_all();
  }
}

}  // namespace gs
