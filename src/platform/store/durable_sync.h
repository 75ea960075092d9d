#pragma once
// When to copy a folder to durable storage that is written asynchronously (a
// browser's IndexedDB behind the in-memory files): saves ask for a sync, the
// backend starts one at the end of the frame, and only one runs at a time.
// Saves made in the same frame share one sync; saves made while a sync runs
// are all covered by exactly one more, started as soon as it ends (a save
// just before the page hides must not wait for a frame that never comes).
//
//   sync.Request();                          // after a save
//   if (sync.TakeStart()) StartSync();       // at the end of a frame
//   if (sync.Finished(ok)) StartSync();      // when the running one ends
namespace gs {

class DurableSync {
 public:
  // A save was made: its data is owed to the durable copy.
  void Request() { owed_ = true; }
  // Whether a sync should start now; taking it marks it running.
  bool TakeStart();
  // The running sync ended. Returns whether the next should start now (saves
  // came while it ran). A failed sync is not retried by itself: the next save
  // asks again.
  bool Finished(bool ok);

  bool Running() const { return running_; }
  // Nothing owed and nothing running: everything saved is durable, as far
  // as the syncs that ended succeeded.
  bool Idle() const { return !owed_ && !running_; }
  // Syncs that ended in failure so far.
  int Failures() const { return failures_; }

 private:
  bool owed_ = false;
  bool running_ = false;
  int failures_ = 0;
};

}  // namespace gs
