#pragma once
// The level in play, kept beside prefs.json as "level-in-progress.run" (a
// session record, session_record.h), so that a level survives the process
// being killed: written atomically (files/atomic_file.h), read as any file of
// the data folder is (files/data_files.h: no symlink followed), removed when
// the scene ends the normal way, and a bad one moved aside as
// "level-in-progress.run.refused-YYYYMMDD-HHMMSS" so that it is never read
// again but can still be looked at.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/runner/session_record.h"

namespace gs {

class LevelSave {
 public:
  static constexpr std::string_view kFileName = "level-in-progress.run";
  // What a player is told when a kept level cannot be continued.
  static constexpr std::string_view kNotRestored = "Your last level could not be restored";

  explicit LevelSave(std::string folder);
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
  // False, with the reason in `error`, when the write failed (the old file stays).
  bool Write(std::string_view bytes, std::string& error);
  void Remove();
  // Moves the file aside; returns the log line that says so.
  std::string MoveAside(const std::string& why);

 private:
  std::string path_;
  std::function<void(const std::string&)> afterChange_;
};

}  // namespace gs
