#pragma once
// Frame tasks: C++20 coroutines started on a component. A routine returns a
// Task without running it; StartCoroutine runs it at once up to its first wait
// and returns a handle. Inside a task:
//   co_await NextFrame{};        resume in the next frame, after the Update steps
//   co_await WaitSeconds{0.3f};  resume in the first frame after 0.3 s of game time
//   co_await OtherTask(...);     run a sub-routine to its end
// A task ends with its routine, when stopped through its handle, or when its
// component is destroyed or switched off.
//
// Awaiters never resume a routine themselves: each names in the task's entry
// the routine to run next, and the scheduler resumes them one after another
// until the task waits (see TaskScheduler::Resume). Handing over by returning
// a coroutine handle from await_suspend would need WebAssembly tail calls,
// which only recent browsers have.
#include <cstdint>

#include "platform/core/coroutine.h"

namespace gs {

struct TaskEntry;

class Task {
 public:
  struct promise_type {
    co::coroutine_handle<> continuation;
    Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    // Hands the task back to the awaiting routine, if any.
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(co::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a task runs it as a sub-routine of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(co::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Names a started task. Empty by default; reads as not running once the task ends.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool Running() const;
  void Reset() { entry_ = nullptr; }

 private:
  friend class TaskScheduler;
  TaskHandle(TaskEntry* e, uint32_t serial) : entry_(e), serial_(serial) {}
  TaskEntry* entry_ = nullptr;
  uint32_t serial_ = 0;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace gs
