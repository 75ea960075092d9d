#pragma once
// The level in play, kept beside prefs.json as "level-in-progress.run" (a
// session record, session_record.h), so that a level survives the process
// being killed: written atomically (files/atomic_file.h), read as any file of
// the data folder is (files/data_files.h: no symlink followed), removed when
// the scene ends the normal way, and a bad one moved aside as
// "level-in-progress.run.refused-YYYYMMDD-HHMMSS" so that it is never read
// again but can still be looked at.
//
// In the window the writes run on a worker of their own (WriteInBackground,
// store/save_writer.h), as the preferences' do: a record's fsync every two
// seconds of play must not hold a frame. Remove and MoveAside wait for a
// write in flight first, so that a level that has ended never comes back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/runner/session_record.h"

namespace gs {

class SaveWriter;

class LevelSave {
 public:
  static constexpr std::string_view kFileName = "level-in-progress.run";
  // What a player is told when a kept level cannot be continued.
  static constexpr std::string_view kNotRestored = "Your last level could not be restored";

  explicit LevelSave(std::string folder);
  ~LevelSave();
  LevelSave(const LevelSave&) = delete;
  LevelSave& operator=(const LevelSave&) = delete;
  const std::string& Path() const { return path_; }

  // Called with the file's path after every change to it (a browser makes
  // it durable there).
  void SetAfterChange(std::function<void(const std::string&)> afterChange) { afterChange_ = std::move(afterChange); }

  struct Loaded {
    bool found = false;
    std::optional<SessionRecord> record;
    std::string problem;  // why there is no record although a file was found
  };
  Loaded Read() const;
  // From now on writes are handed to a worker thread.
  void WriteInBackground();
  bool InBackground() const { return writer_ != nullptr; }
  // False, with the reason in `error`, when the write failed (the old file
  // stays). A write handed to the worker answers true; how it went comes
  // back from TakeFailure at a later frame.
  bool Write(std::string_view bytes, std::string& error);
  // How the last write handed to the worker went, once, after it has run:
  // empty when it landed, else the reason it failed; nothing while it runs
  // or when there is nothing new.
  std::optional<std::string> TakeOutcome();
  // Waits for the write in flight, if any, to land.
  void Settle();
  void Remove();
  // Moves the file aside; returns the log line that says so.
  std::string MoveAside(const std::string& why);

 private:
  std::string path_;
  std::function<void(const std::string&)> afterChange_;
  std::unique_ptr<SaveWriter> writer_;
  bool inFlight_ = false;               // a write handed to writer_ whose outcome is not taken in yet
  std::optional<std::string> outcome_;  // that outcome, once settled and not yet taken
};

}  // namespace gs
