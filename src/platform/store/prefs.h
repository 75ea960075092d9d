#pragma once
// The preferences store: integers and floats under string keys, kept between
// runs in "prefs.json" in the data folder.
//
// The file holds one JSON object with one section per type:
//   {"version": 1, "ints": {"Level": 3, "Money": 12}, "floats": {"ProgressWidth": 600.0}}
// so an int never turns into a float by the way a number happens to be
// written. A key lives in one section at a time; setting it as the other type
// moves it. Reading a key as the wrong type gives the default, as if absent.
//
// The file is read on first use (after SetFolder, if it is called). A file that
// cannot be read or parsed is moved aside as "prefs.json.damaged-YYYYMMDD-HHMMSS",
// one log line says so, and the game goes on with first-run values. A single
// entry of a type the store does not hold is dropped with a log line naming it.
//
// Every change is written through at once (see atomic_file.h). When a write
// fails the value is still held in memory, the setter returns false, and the
// log gets one line until a write succeeds again. Setting a key to the value
// it already has on disk writes nothing.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace gs {

class Prefs : public WorldSystem {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  explicit Prefs(World& world);

  // Points the store at a folder before its first use; without it the store
  // uses DataDir::Path(). Ignored (with a log line) once the file is loaded.
  void SetFolder(std::string folder);
  const std::string& Folder() const { return folder_; }
  std::string FilePath() const;

  bool HasKey(std::string_view key);
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.f);

  // Each returns true once the new contents are on disk. A non-finite float
  // is refused (false, nothing changes): JSON cannot hold it.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Whether the memory and the file agree (false after a failed write).
  bool Persisted() const { return !dirty_; }

  // Called after every successful save, with the file's path: where a backend
  // makes the write durable beyond the file system (a browser's storage sync).
  void SetAfterSave(std::function<void(const std::string&)> afterSave) { afterSave_ = std::move(afterSave); }

 private:
  void EnsureLoaded();
  void Load();
  void MoveAside(const std::string& path, const std::string& reason);
  bool Save();

  World& world_;
  std::string folder_;
  bool folderSet_ = false;
  bool loaded_ = false;
  bool dirty_ = false;
  bool failureLogged_ = false;
  std::function<void(const std::string&)> afterSave_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace gs
