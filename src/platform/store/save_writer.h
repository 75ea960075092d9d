#pragma once
// Runs a store's writes on a worker thread of its own, so that a save's
// fsync never holds a frame of the thread that draws. A write is handed over
// as a job that owns everything it needs (the path and the whole new text,
// by value): the worker shares nothing else with the game. One job runs at a
// time; a job given while one runs waits, and a newer one replaces it, since
// each save holds everything the one before it did. The results come back
// to the thread that gave the jobs when it asks (TakeResult), never by a
// call from the worker.
//
//   writer.Write([path, text] { return AtomicWriteFile(path, text); });
//   ... each frame: if (auto r = writer.TakeResult()) ...
//   writer.Wait();  // before the process ends: nothing given is lost
//
// The destructor finishes what it was given before the thread ends.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/files/atomic_file.h"

namespace gs {

class SaveWriter {
 public:
  using Job = std::function<AtomicWriteResult()>;

  SaveWriter() = default;
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues the job, in place of one queued before that has not started.
  void Write(Job job);
  // Once every job given so far has run: the result of the last one, once.
  // Empty while a job waits or runs, and when there is nothing new.
  std::optional<AtomicWriteResult> TakeResult();
  // Blocks until every job given so far has run.
  void Wait();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> queued_;
  bool running_ = false;
  bool stopping_ = false;
  std::optional<AtomicWriteResult> result_;
  std::thread thread_;  // started by the first job
};

}  // namespace gs
