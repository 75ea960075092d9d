#pragma once
// The preferences store: integers and floats under string keys, kept between
// runs in "prefs.json" in the data folder (the format is in prefs_file.h).
// A key lives in one section at a time; setting it as the other type moves it.
// Reading a key as the wrong type gives the default, as if absent: HasInt and
// HasFloat tell the two apart.
//
// The file is read on first use (after SetFolder, if it is called):
//   - missing: a first run;
//   - damaged (content that was read and found broken, or over the size cap):
//     moved aside as "prefs.json.damaged-YYYYMMDD-HHMMSS", one log line, and
//     the game goes on with first-run values, which it saves;
//   - unreadable (permission, I/O error), a symlink or not a regular file:
//     left alone and never written over; one log line, the game plays on
//     first-run values in memory and saves nothing this run.
// A single entry of a type the store does not hold is dropped with a log line
// naming it. Fields the store does not know are kept through every save.
//
// Every change is written through at once (see atomic_file.h); SetAll writes
// several in one go. When a write fails the value is still held in memory, the
// setter returns false, FailedSaves() counts it, and the log gets one line
// until a write succeeds again. Setting a key to the value it already has on
// disk writes nothing.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/world.h"
#include "platform/store/prefs_file.h"

namespace gs {

class Prefs : public WorldSystem {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  struct Entry {
    std::string key;
    std::variant<int, float> value;
  };

  explicit Prefs(World& world);

  // Points the store at a folder before its first use; without it the store
  // uses DataDir::Path(). Ignored (with a log line) once the file is loaded.
  void SetFolder(std::string folder);
  const std::string& Folder() const { return folder_; }
  std::string FilePath() const;

  bool HasKey(std::string_view key);
  bool HasInt(std::string_view key);
  bool HasFloat(std::string_view key);
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.f);

  // Each returns true once the new contents are on disk. A non-finite float
  // is refused (false, nothing changes): JSON cannot hold it.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  // All of `entries` in one write: after a crash the file holds all or none.
  bool SetAll(const std::vector<Entry>& entries);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Every integer and float key with its value, in key order.
  std::vector<Entry> Entries();
  // Makes the store hold exactly `entries` (keys not among them go), in one write.
  bool ReplaceAll(const std::vector<Entry>& entries);

  // While held, changes stay in memory and nothing is written (a replay of
  // what the file already holds); letting go writes what changed, once.
  // Returns the write's result, true when nothing changed.
  void HoldSaves() { held_ = true; }
  bool ReleaseSaves();

  // Whether the memory and the file agree (false after a failed write, and
  // while nothing can be saved: no folder, or a file left alone).
  bool Persisted() const { return !dirty_; }
  // Changes that did not reach the disk this run, and why the latest did not,
  // for a front end to tell the player once.
  int FailedSaves() const { return failedSaves_; }
  const std::string& SaveError() const { return saveError_; }
  // False when this run saves nothing by design (no folder, or a file left
  // alone): FailedSaves() then counts skipped saves, not failed writes.
  bool CanSave();
  // What loading found that the player should hear of, in the words of its
  // log line: the file was damaged and moved aside, or it is left alone, or
  // there is no folder. Empty after an ordinary load.
  const std::string& LoadNotice();

  // Called after every successful save, with the file's path: where a backend
  // makes the write durable beyond the file system (a browser's storage sync).
  void SetAfterSave(std::function<void(const std::string&)> afterSave) { afterSave_ = std::move(afterSave); }

 private:
  enum class Saving { Yes, NoFolder, LeftAlone };

  void EnsureLoaded();
  void Load();
  void SweepTemporaryFiles();
  void MoveAside(const std::string& path, const std::string& reason);
  void LeaveAlone(const std::string& why);
  bool Store(std::string_view key, std::variant<int, float> value);
  bool Save();
  void Write(const std::string& line);

  World& world_;
  std::string folder_;
  bool folderSet_ = false;
  bool loaded_ = false;
  bool dirty_ = false;
  bool failureLogged_ = false;
  bool held_ = false;
  Saving saving_ = Saving::Yes;
  int failedSaves_ = 0;
  std::string saveError_;
  std::string loadNotice_;
  std::function<void(const std::string&)> afterSave_;
  PrefsContents contents_;
};

}  // namespace gs
