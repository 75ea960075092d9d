#pragma once
// Runs the frame tasks of one world. Entries live in a pool that is reused, so
// a warm frame allocates nothing; tasks resume in the order they were started.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/task.h"

namespace gs {

class Behaviour;

struct TaskEntry {
  Behaviour* owner = nullptr;
  ObjectRef ownerObject;
  Task::Handle root;
  co::coroutine_handle<> current;  // the routine to resume next; empty once the task's routine ends
  int64_t wakeTick = 0;            // the task is due while this is not after the current tick
  uint32_t serial = 0;
  bool alive = false;
};

class TaskScheduler {
 public:
  explicit TaskScheduler(const int64_t& nowTick) : now_(nowTick) {}
  ~TaskScheduler();

  TaskHandle Start(Behaviour& owner, Task task);
  void Stop(TaskHandle& handle);
  void StopAllOf(const Behaviour* owner);
  // Resumes every task that is due in this frame.
  void RunDue();
  void Clear();
  size_t RunningCount() const;

  static TaskEntry* Current();
  static int64_t NowTick();

 private:
  void Resume(TaskEntry& e);
  void Kill(TaskEntry& e);
  void Compact();

  const int64_t& now_;
  std::vector<std::unique_ptr<TaskEntry>> pool_;
  std::vector<TaskEntry*> free_;
  std::vector<TaskEntry*> running_;
  std::vector<TaskEntry*> graveyard_;  // killed while possibly executing
  uint32_t nextSerial_ = 1;
  int depth_ = 0;
};

// Ticks (frames) needed for a wait of `seconds`: seconds × 60 rounded up,
// forgiving float rounding so 0.3 s is 18 frames, not 19.
int64_t TicksFor(float seconds);

}  // namespace gs
