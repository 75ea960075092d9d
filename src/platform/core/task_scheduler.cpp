#include "platform/core/task_scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace gs {

namespace {
thread_local TaskEntry* g_current = nullptr;
thread_local const int64_t* g_now = nullptr;
}  // namespace

int64_t TicksFor(float seconds) {
  if (!(seconds > 0.f)) return 0;
  return static_cast<int64_t>(std::ceil(static_cast<double>(seconds) * 60.0 - 1e-4));
}

void Task::promise_type::unhandled_exception() { std::terminate(); }

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

bool TaskHandle::Running() const { return entry_ && entry_->serial == serial_ && entry_->alive; }

void Task::await_suspend(co::coroutine_handle<> parent) noexcept {
  handle_.promise().continuation = parent;
  if (TaskEntry* e = g_current) e->current = handle_;
}

void Task::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
  if (TaskEntry* e = g_current) e->current = h.promise().continuation;
}

void NextFrame::await_suspend(co::coroutine_handle<> h) const noexcept {
  if (TaskEntry* e = g_current) {
    e->current = h;
    e->wakeTick = *g_now + 1;
  }
}

void WaitSeconds::await_suspend(co::coroutine_handle<> h) const noexcept {
  if (TaskEntry* e = g_current) {
    e->current = h;
    e->wakeTick = *g_now + std::max<int64_t>(1, TicksFor(seconds));
  }
}

TaskEntry* TaskScheduler::Current() { return g_current; }
int64_t TaskScheduler::NowTick() { return g_now ? *g_now : 0; }

TaskScheduler::~TaskScheduler() { Clear(); }

TaskHandle TaskScheduler::Start(Behaviour& owner, Task task) {
  if (!task.Valid()) return {};
  TaskEntry* e;
  if (free_.empty()) {
    pool_.push_back(std::make_unique<TaskEntry>());
    e = pool_.back().get();
  } else {
    e = free_.back();
    free_.pop_back();
  }
  e->owner = &owner;
  e->ownerObject = ObjectRef(&owner.gameObject());
  e->root = task.Release();
  e->current = e->root;
  e->wakeTick = now_;
  e->serial = nextSerial_++;
  e->alive = true;
  running_.push_back(e);
  TaskHandle handle(e, e->serial);
  Resume(*e);
  return handle;
}

void TaskScheduler::Resume(TaskEntry& e) {
  TaskEntry* previous = g_current;
  const int64_t* previousNow = g_now;
  g_current = &e;
  g_now = &now_;
  ++depth_;
  // Routine after routine of the chain while the task is due: a sub-routine
  // starts at once, an awaiting routine goes on in the frame its sub-routine
  // ends, and a wait sets a later tick. A task stopped from inside runs on to
  // its next wait, as it would with no sub-routines.
  while (e.current && e.wakeTick <= now_) e.current.resume();
  --depth_;
  g_current = previous;
  g_now = previousNow;
  if (e.alive && e.root.done()) e.alive = false;
  // The routine has just suspended or ended, so its own frame is not running:
  // a stopped or finished task can be freed here.
  if (!e.alive && e.root) {
    e.root.destroy();
    e.root = {};
  }
}

void TaskScheduler::Kill(TaskEntry& e) {
  if (!e.alive) return;
  e.alive = false;
  if (g_current == &e) return;  // the routine stopped itself; freed when it suspends
  // An entry further out in a chain of nested starts is suspended inside a
  // Start call; its frame may not be destroyed until that call returns.
  if (depth_ > 0) {
    graveyard_.push_back(&e);
    return;
  }
  if (e.root) {
    e.root.destroy();
    e.root = {};
  }
}

void TaskScheduler::Stop(TaskHandle& handle) {
  if (handle.Running()) Kill(*handle.entry_);
  handle.Reset();
}

void TaskScheduler::StopAllOf(const Behaviour* owner) {
  for (TaskEntry* e : running_)
    if (e->alive && e->owner == owner) Kill(*e);
}

void TaskScheduler::RunDue() {
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    TaskEntry* e = running_[i];
    if (!e->alive || e->wakeTick > now_) continue;
    GameObject* obj = e->ownerObject.get();
    if (!obj || !e->owner->IsActiveAndEnabled()) {
      Kill(*e);
      continue;
    }
    Resume(*e);
  }
  Compact();
}

void TaskScheduler::Compact() {
  if (depth_ > 0) return;
  for (TaskEntry* e : graveyard_)
    if (e->root) {
      e->root.destroy();
      e->root = {};
    }
  graveyard_.clear();
  size_t w = 0;
  for (TaskEntry* e : running_) {
    if (e->alive) {
      running_[w++] = e;
    } else {
      if (e->root) {
        e->root.destroy();
        e->root = {};
      }
      e->owner = nullptr;
      e->ownerObject = ObjectRef();
      free_.push_back(e);
    }
  }
  running_.resize(w);
}

void TaskScheduler::Clear() {
  for (TaskEntry* e : running_) e->alive = false;
  depth_ = 0;
  Compact();
}

size_t TaskScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](TaskEntry* e) { return e->alive; }));
}

}  // namespace gs
