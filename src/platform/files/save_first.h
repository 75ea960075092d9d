#pragma once
// The save comes first. On a nearly full disk the debug log and the analytics
// events (a few KB a level) would take the last blocks, and the save that
// keeps the player's progress would fail. So the files of lines (LineFile:
// the log, the analytics) ask here before they write: once a save has failed
// or the data folder's free space is under kMinFreeBytes, they write nothing
// and keep their lines in memory (bounded, each its own way) until a save
// lands again and the room is back. The free space is looked at again after
// every kCheckEvery bytes of lines asked for, so the lines never take more
// than that below the mark.
//
// One per world (World::GetSaveFirst()): the store tells it how saves go, the
// line files ask it.
#include <cstdint>
#include <functional>
#include <string>

namespace gs {

class SaveFirst {
 public:
  static constexpr uint64_t kMinFreeBytes = 384 * 1024;
  static constexpr int64_t kCheckEvery = 16 * 1024;

  // The store's news.
  void SaveFailed() { saveFailing_ = true; }
  void SaveLanded();
  // A line file's write failed for want of room (ENOSPC, EDQUOT).
  void DiskFull();

  // Whether a line file in `folder` may write `bytes` more now.
  bool LinesMayWrite(const std::string& folder, int64_t bytes);
  // Whether lines are being held back now (as of the latest question).
  bool Holding() const { return saveFailing_ || lowSpace_; }

  // The free bytes in a folder; statvfs by default, a test's stand-in where
  // it cannot fill a disk.
  using FreeSpace = std::function<uint64_t(const std::string& folder)>;
  void SetFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }

 private:
  bool saveFailing_ = false;
  bool lowSpace_ = false;
  int64_t sinceCheck_ = kCheckEvery;  // the first question looks
  FreeSpace freeSpace_;
};

}  // namespace gs
