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
//     first-run values in memory and saves nothing this run;
//   - a damaged file that cannot be moved aside (any error finding a free
//     name or renaming, a path too long included) is left alone the same way.
// An entry the store cannot hold (a number out of range, a string among the
// ints) is dropped with a log line naming it, and the file as it was is kept
// aside under the same name before the values read are saved. A key given
// twice keeps its larger value. Each of these is a notice (LoadNotices). At
// most kKeptAsideCopies copies are kept aside, the oldest removed.
// Fields the store does not know are kept through every save.
//
// Every change is written through at once (see atomic_file.h); SetAll writes
// several in one go. When a write fails the value is still held in memory, the
// setter returns false, FailedSaves() counts it, the log gets one line until a
// write succeeds again, and the write is tried again every kRetryFrames. While
// saves fail the log and the analytics give the disk's room to the save
// (World::GetSaveFirst()). Setting a key to the value it already has on
// disk writes nothing.
//
// A front end whose frames a person watches has the writes made on a worker
// thread (SaveInBackground, save_writer.h): the store hands each save's whole
// text over and goes on, and takes the outcome at the end of a later frame,
// so Persisted(), the failure counts and the notices follow a frame or two
// behind. A save given while one is on its way replaces any that waits. Only
// the writes move: what the store holds, and what it says, stay on the
// game's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/world.h"
#include "platform/files/atomic_file.h"
#include "platform/store/prefs_file.h"
#include "platform/store/save_writer.h"

namespace gs {

class Prefs : public WorldSystem {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  // Copies kept aside ("prefs.json.damaged-..."), the newest; older ones go.
  static constexpr size_t kKeptAsideCopies = 3;

  struct Entry {
    std::string key;
    std::variant<int, float> value;
  };

  // Something the player should hear of, as the notice channel takes it
  // (platform/core/notices.h): a short line for the screen, and the detail
  // (paths, the reason) for standard error and the log.
  struct Notice {
    std::string text;
    std::string detail;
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

  // Each returns true once the new contents are on disk (with writes in the
  // background: false while they are on their way). A non-finite float is
  // refused (false, nothing changes): JSON cannot hold it.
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
  // for a front end to tell the player once: SaveError() in full (the log
  // line), SaveFailure() as a notice.
  int FailedSaves() const { return failedSaves_; }
  const std::string& SaveError() const { return saveError_; }
  const Notice& SaveFailure() const { return saveFailure_; }
  // False when this run saves nothing by design (no folder, or a file left
  // alone): FailedSaves() then counts skipped saves, not failed writes.
  bool CanSave();
  // What loading found that the player should hear of: the file was damaged
  // and moved aside, or it is left alone, or there is no folder. Each detail
  // is also the store's log line. Empty after an ordinary load.
  const std::vector<Notice>& LoadNotices();

  // Writes from now on on a worker thread of the store's own.
  void SaveInBackground();
  // Waits for the writes on their way, then tries a save that failed again
  // now (a front end's last word before it ends); true when everything is
  // on disk.
  bool SaveNow();
  // A save that failed is tried again every kRetryFrames until it lands.
  void OnFrameEnd(World&) override;
  static constexpr int kRetryFrames = 2 * World::kFramesPerSecond;
  // Keys whose value only ever grows (the level reached, the coins): where
  // the store meets another copy of its file (Refresh), the larger one wins.
  void SetNeverLower(std::vector<std::string> keys) { neverLower_ = std::move(keys); }
  // Re-reads the file, which someone else may have written since it was
  // loaded (another tab of the game in a browser, a storage that answered
  // late), and takes what it holds: the file's values replace the ones in
  // memory, except that a never-lower key keeps the larger of the two. What
  // the file lacks is written back. True when a value in memory changed.
  bool Refresh();

  // Called after every successful save, with the file's path: where a backend
  // makes the write durable beyond the file system (a browser's storage sync).
  void SetAfterSave(std::function<void(const std::string&)> afterSave) { afterSave_ = std::move(afterSave); }

 private:
  enum class Saving { Yes, NoFolder, LeftAlone };

  void EnsureLoaded();
  void Load();
  void SweepTemporaryFiles();
  // Renames the file to the first free "prefs.json.damaged-..." name and
  // returns that name; on failure leaves it alone (LeaveAlone, with `what`)
  // and returns an empty string.
  std::string MoveAside(const std::string& what);
  void PruneAsideCopies();
  void LeaveAlone(const std::string& why, const char* text);
  void Tell(std::string text, std::string detail);
  bool Store(std::string_view key, std::variant<int, float> value);
  bool Save(bool retry = false);
  // Takes in the outcome of a write: the failure's accounting and its line,
  // or the news that everything is on disk.
  bool Landed(const AtomicWriteResult& result, bool retry);
  // With writes in the background: takes the outcome of those on their way
  // once they have all run (Settle: waits for them first).
  void TakeWrites();
  void Settle();
  void Write(const std::string& line);

  World& world_;
  std::string folder_;
  bool folderSet_ = false;
  bool loaded_ = false;
  bool dirty_ = false;
  bool failureLogged_ = false;
  bool held_ = false;
  int framesSinceTry_ = 0;
  Saving saving_ = Saving::Yes;
  int failedSaves_ = 0;
  std::string saveError_;
  Notice saveFailure_;
  std::vector<Notice> loadNotices_;
  std::function<void(const std::string&)> afterSave_;
  std::vector<std::string> neverLower_;
  PrefsContents contents_;
  std::unique_ptr<SaveWriter> writer_;
  bool inFlight_ = false;       // writes handed to writer_ whose outcome is not taken in yet
  bool inFlightRetry_ = false;  // all of them retries of a save that failed
  uint64_t saves_ = 0;          // saves tried so far
  uint64_t handedAt_ = 0;       // saves_ when the latest write was handed over
};

}  // namespace gs
