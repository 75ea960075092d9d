#pragma once
// When to copy saved files to durable storage that is written asynchronously
// (a browser's IndexedDB behind the in-memory files): saves ask for a sync,
// the backend starts one at the end of the frame, and only one runs at a
// time. Saves made in the same frame share one sync; saves made while a sync
// runs are all covered by exactly one more, started as soon as it ends (a
// save just before the page hides must not wait for a frame that never
// comes).
//
// A sync that fails leaves its data owed and is tried again after a wait that
// doubles with each failure in a row (kFirstRetryMs up to kLastRetryMs): a
// storage that is briefly busy catches up at once, one that stays broken is
// not hammered every frame. Frames do not start a sync during that wait; the
// backend's timer ends it (RetryDue), and a page that hides starts the owed
// sync at once (TakeStart(true)), since it may never get another chance.
//
//   sync.Request();                          // after a save
//   if (sync.TakeStart()) StartSync();       // at the end of a frame
//   if (sync.Finished(ok)) StartSync();      // when the running one ends
//   if (sync.Waiting()) timer(sync.RetryDelayMs(), [] { sync.RetryDue(); ... });
namespace gs {

class DurableSync {
 public:
  static constexpr int kFirstRetryMs = 500;
  static constexpr int kLastRetryMs = 16000;

  // A save was made: its data is owed to the durable copy.
  void Request() { owed_ = true; }
  // Whether a sync should start now; taking it marks it running. An urgent
  // start (the page is hiding) does not wait for the retry's time.
  bool TakeStart(bool urgent = false);
  // The running sync ended. Returns whether the next should start now (saves
  // came while it ran and nothing failed). A failure leaves everything owed
  // and starts the wait before the next try.
  bool Finished(bool ok);
  // The wait after a failure is over: the next frame's TakeStart starts it.
  void RetryDue() { waiting_ = false; }

  bool Running() const { return running_; }
  // A failed sync waits for its retry.
  bool Waiting() const { return waiting_; }
  // The wait before the next try, after the failures in a row so far.
  int RetryDelayMs() const;
  // Nothing owed and nothing running: everything saved is durable.
  bool Idle() const { return !owed_ && !running_; }
  // The latest sync failed and none has succeeded since.
  bool Failing() const { return failuresInRow_ > 0; }
  // Syncs that ended in failure so far.
  int Failures() const { return failures_; }

 private:
  bool owed_ = false;
  bool running_ = false;
  bool waiting_ = false;
  int failures_ = 0;
  int failuresInRow_ = 0;
};

}  // namespace gs
