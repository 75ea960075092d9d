#pragma once
// One run of the game at a time on a data folder. Two processes saving into
// one folder each write their own copy of the progress over the other's, so
// a run takes an exclusive flock() on "gemspire.lock" in the folder for as
// long as it lives (the kernel lets it go when the process ends, however it
// ends). A second run finds it taken: a run given the folder by name refuses
// to start, and one on the player's usual folder plays without saving (the
// session decides; see GameSession). The lock file holds the process id of
// its holder, for the message. It is opened as data_files.h says: a link or
// a FIFO under its name is never followed or waited on.
//
// With the lock held no other process writes the folder, so a save never has
// to merge what another one stored meanwhile.
#include <string>
#include <string_view>

namespace gs {

class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "gemspire.lock";
  enum class Result {
    Taken,   // this process holds the folder
    InUse,   // another process does (Holder() says which)
    Failed,  // the lock file cannot be made or locked (Error() says why); nobody is kept out
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Creates the folder when missing and takes the lock without waiting.
  Result Take(const std::string& folder);
  void Release();
  bool Held() const { return fd_ >= 0; }
  // "process 1234", or "another process" when the file does not say.
  const std::string& Holder() const { return holder_; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string holder_;
  std::string error_;
};

}  // namespace gs
