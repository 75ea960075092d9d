#include "platform/store/prefs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/files/atomic_file.h"
#include "platform/files/data_dir.h"
#include "platform/files/data_files.h"

namespace gs {

namespace {

constexpr const char* kLogPrefix = "Preferences: ";

constexpr const char* kCannotRead = "Your saved game cannot be read; this run plays without saving";

// Whether the process that named a temporary file "<pid>-<n>" still runs.
bool WriterAlive(const std::string& suffix) {
#ifdef __EMSCRIPTEN__
  // Every process there has the same id, and no two share a folder.
  (void)suffix;
  return false;
#else
  char* end = nullptr;
  const long pid = std::strtol(suffix.c_str(), &end, 10);
  if (end == suffix.c_str() || *end != '-' || pid <= 0) return false;
  if (pid == ::getpid()) return false;  // this process writes nothing while it loads
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// A failed save's cause in the player's words.
std::string ShortReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS:
      return "the data folder cannot be written";
    case ENOTDIR:
      return "the data folder cannot be made";
    case EFBIG:
      return "the values are too large to save";
    default:
      return "the save file cannot be written";
  }
}

// Equal as stored: -0 and 0 are different floats to keep.
bool SameFloat(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

Prefs::Prefs(World& world) : world_(world) {}

void Prefs::Write(const std::string& line) { world_.GetLog().Write(kLogPrefix + line); }

void Prefs::SetFolder(std::string folder) {
  if (loaded_) {
    Write("already using " + FilePath() + "; folder " + folder + " ignored");
    return;
  }
  folder_ = std::move(folder);
  folderSet_ = true;
}

std::string Prefs::FilePath() const { return folder_.empty() ? std::string() : folder_ + "/" + std::string(kFileName); }

void Prefs::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  if (!folderSet_) folder_ = DataDir::Path();
  if (folder_.empty()) {
    saving_ = Saving::NoFolder;
    saveError_ = "no data folder found (no HOME, XDG_DATA_HOME or GEMSPIRE_DATA_DIR); nothing is saved this run";
    Write(saveError_);
    loadNotices_.push_back(
        {"Progress is not saved this run: no data folder was found", "no HOME, XDG_DATA_HOME or GEMSPIRE_DATA_DIR"});
    return;
  }
  Load();
}

void Prefs::SweepTemporaryFiles() {
  namespace fs = std::filesystem;
  // Temporary files of a writer that was killed mid-write: never the real
  // data, and swept only once their process is gone (a second run on the
  // folder must not take the first one's save from under it). Removing a
  // name removes a link itself, never what it points at.
  const std::string tempPrefix = AtomicTempPrefix(std::string(kFileName));
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    const std::string name = it->path().filename().string();
    if (name.starts_with(tempPrefix) && !WriterAlive(name.substr(tempPrefix.size())) && !it->is_directory(ignored))
      fs::remove(it->path(), ignored);
  }
}

void Prefs::Load() {
  SweepTemporaryFiles();
  const std::string path = FilePath();
  const DataFileRead file = ReadDataFile(path, kMaxPrefsFileBytes);
  switch (file.status) {
    case DataFileRead::Status::Missing:
      return;  // first run
    case DataFileRead::Status::Refused:
    case DataFileRead::Status::Failed:
      return LeaveAlone(file.error, kCannotRead);
    case DataFileRead::Status::Read:
      break;
  }
  PrefsText text = ReadPrefsText(file.bytes);
  if (!text.damage.empty()) {
    const std::string damage = path + " is damaged (" + text.damage + ")";
    if (const std::string target = MoveAside(damage); !target.empty())
      Tell("Your saved game was damaged and is kept aside; starting afresh",
           damage + "; moved it to " + target + " and starting with first-run values");
    return;
  }
  contents_ = std::move(text.contents);
  bool keptAside = false;
  for (const std::string& what : text.dropped) Write(path + ": " + what + "; dropped");
  if (!text.dropped.empty()) {
    // The next save leaves those values out: the file as it was goes aside
    // first, so that nothing in it is lost for good.
    const size_t n = text.dropped.size();
    const std::string what = path + ": " + std::to_string(n) + (n == 1 ? " value" : " values") +
                             " the store cannot hold (the lines before name them)";
    if (const std::string target = MoveAside(what); !target.empty()) {
      Tell("Some saved values could not be read; the file is kept aside", what + "; the file is kept as " + target);
      keptAside = true;
    }
  }
  for (const std::string& what : text.duplicates) Write(path + ": " + what);
  if (!text.duplicates.empty()) {
    Tell("Your saved game gave a value twice; the larger is kept", path + ": " + text.duplicates.front());
    dirty_ = true;
  }
  if (text.flat) {
    Write(path + " has no \"ints\" or \"floats\" section; read its numbers as the values");
    dirty_ = true;
  }
  if (contents_.version > kPrefsFormatVersion)
    Write(path + " was written by a newer release (format " + std::to_string(contents_.version) +
          "); reading the values this release knows and keeping the rest");
  // What was read goes back at once where the file was: a run that ends
  // before its first save must not leave the next one a first run.
  if (keptAside) Save();
}

void Prefs::Tell(std::string text, std::string detail) {
  Write(detail);
  loadNotices_.push_back({std::move(text), std::move(detail)});
}

void Prefs::LeaveAlone(const std::string& why, const char* text) {
  saving_ = Saving::LeftAlone;
  saveError_ = why + "; left as it is, and this run plays without saving";
  Tell(text, saveError_);
}

std::string Prefs::MoveAside(const std::string& what) {
  std::string error;
  const std::string target = MoveFileAside(FilePath(), "damaged", error);
  if (!error.empty()) {
    // Saving now would write over the file before anyone has seen it.
    LeaveAlone(what + " and could not be moved aside (" + error + ")", kCannotRead);
    return {};
  }
  PruneAsideCopies();
  return target;
}

void Prefs::PruneAsideCopies() {
  // "prefs.json.damaged-YYYYMMDD-HHMMSS[-N]": ordered by the time in the name,
  // then by N, the newest last. Only names of that shape are the store's.
  const std::string prefix = std::string(kFileName) + ".damaged-";
  constexpr size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
  std::vector<std::pair<std::pair<std::string, long>, std::string>> copies;
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!name.starts_with(prefix) || name.size() < prefix.size() + kStampLength) continue;
    const std::string stamp = name.substr(prefix.size(), kStampLength);
    const std::string rest = name.substr(prefix.size() + kStampLength);
    long n = 1;
    if (!rest.empty()) {
      char* end = nullptr;
      n = rest[0] == '-' ? std::strtol(rest.c_str() + 1, &end, 10) : 0;
      if (!end || *end != '\0' || n < 2) continue;
    }
    copies.push_back({{stamp, n}, name});
  }
  ::closedir(dir);
  if (copies.size() <= kKeptAsideCopies) return;
  std::sort(copies.begin(), copies.end());
  for (size_t i = 0; i + kKeptAsideCopies < copies.size(); ++i) {
    const std::string path = folder_ + "/" + copies[i].second;
    struct stat st {};
    // A folder of that name is not a copy of ours; unlink refuses it anyway.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
  }
}

bool Prefs::CanSave() {
  EnsureLoaded();
  return saving_ == Saving::Yes;
}

const std::vector<Prefs::Notice>& Prefs::LoadNotices() {
  EnsureLoaded();
  return loadNotices_;
}

bool Prefs::HasKey(std::string_view key) { return HasInt(key) || HasFloat(key); }

bool Prefs::HasInt(std::string_view key) {
  EnsureLoaded();
  return contents_.ints.find(key) != contents_.ints.end();
}

bool Prefs::HasFloat(std::string_view key) {
  EnsureLoaded();
  return contents_.floats.find(key) != contents_.floats.end();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  auto it = contents_.ints.find(key);
  return it != contents_.ints.end() ? it->second : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  EnsureLoaded();
  auto it = contents_.floats.find(key);
  return it != contents_.floats.end() ? it->second : defaultValue;
}

bool Prefs::Store(std::string_view key, std::variant<int, float> value) {
  auto& ints = contents_.ints;
  auto& floats = contents_.floats;
  if (const int* i = std::get_if<int>(&value)) {
    auto it = ints.find(key);
    if (it != ints.end()) {
      if (it->second == *i) return false;
      it->second = *i;
    } else {
      ints.emplace(std::string(key), *i);
      if (auto f = floats.find(key); f != floats.end()) floats.erase(f);
    }
    return true;
  }
  const float f = std::get<float>(value);
  auto it = floats.find(key);
  if (it != floats.end()) {
    if (SameFloat(it->second, f)) return false;
    it->second = f;
  } else {
    floats.emplace(std::string(key), f);
    if (auto i = ints.find(key); i != ints.end()) ints.erase(i);
  }
  return true;
}

bool Prefs::SetInt(std::string_view key, int value) { return SetAll({{std::string(key), value}}); }

bool Prefs::SetFloat(std::string_view key, float value) { return SetAll({{std::string(key), value}}); }

bool Prefs::SetAll(const std::vector<Entry>& entries) {
  EnsureLoaded();
  for (const Entry& e : entries) {
    if (const float* f = std::get_if<float>(&e.value); f && !std::isfinite(*f)) {
      Write("refused a non-finite value for \"" + e.key + "\"");
      return false;
    }
  }
  bool changed = false;
  for (const Entry& e : entries) changed = Store(e.key, e.value) || changed;
  if (!changed && !dirty_) return true;
  if (!changed && inFlight_ && !failureLogged_) return false;  // the write on its way holds it
  return Save();
}

bool Prefs::DeleteKey(std::string_view key) {
  EnsureLoaded();
  bool removed = false;
  if (auto i = contents_.ints.find(key); i != contents_.ints.end()) {
    contents_.ints.erase(i);
    removed = true;
  }
  if (auto f = contents_.floats.find(key); f != contents_.floats.end()) {
    contents_.floats.erase(f);
    removed = true;
  }
  if (!removed && !dirty_) return true;
  return Save();
}

bool Prefs::DeleteAll() {
  EnsureLoaded();
  if (contents_.ints.empty() && contents_.floats.empty() && !dirty_) return true;
  contents_.ints.clear();
  contents_.floats.clear();
  return Save();
}

std::vector<Prefs::Entry> Prefs::Entries() {
  EnsureLoaded();
  std::vector<Entry> out;
  auto i = contents_.ints.begin();
  auto f = contents_.floats.begin();
  while (i != contents_.ints.end() || f != contents_.floats.end()) {
    if (f == contents_.floats.end() || (i != contents_.ints.end() && i->first < f->first)) {
      out.push_back({i->first, i->second});
      ++i;
    } else {
      out.push_back({f->first, f->second});
      ++f;
    }
  }
  return out;
}

bool Prefs::ReplaceAll(const std::vector<Entry>& entries) {
  EnsureLoaded();
  for (const Entry& e : entries)
    if (const float* f = std::get_if<float>(&e.value); f && !std::isfinite(*f)) return false;
  PrefsContents next = contents_;
  next.ints.clear();
  next.floats.clear();
  for (const Entry& e : entries) {
    if (const int* i = std::get_if<int>(&e.value))
      next.ints[e.key] = *i;
    else
      next.floats[e.key] = std::get<float>(e.value);
  }
  if (next.ints == contents_.ints && next.floats == contents_.floats && !dirty_) return true;
  contents_ = std::move(next);
  return Save();
}

bool Prefs::ReleaseSaves() {
  held_ = false;
  return dirty_ ? Save() : true;
}

void Prefs::OnFrameEnd(World&) {
  TakeWrites();
  if (!dirty_ || saving_ != Saving::Yes || !failureLogged_ || inFlight_) return;
  if (++framesSinceTry_ >= kRetryFrames) Save(/*retry=*/true);
}

void Prefs::SaveInBackground() {
  if (!writer_) writer_ = std::make_unique<SaveWriter>();
}

void Prefs::TakeWrites() {
  if (!inFlight_) return;
  if (const std::optional<AtomicWriteResult> result = writer_->TakeResult()) {
    inFlight_ = false;
    // A save after the one handed over that could not even be handed over
    // (no folder, too large) has had its say: this older outcome has none.
    if (handedAt_ == saves_) Landed(*result, inFlightRetry_);
  }
}

void Prefs::Settle() {
  if (!inFlight_) return;
  writer_->Wait();
  TakeWrites();
}

bool Prefs::SaveNow() {
  EnsureLoaded();
  Settle();
  if (dirty_ && saving_ == Saving::Yes) {
    Save(/*retry=*/true);
    Settle();
  }
  return !dirty_;
}

bool Prefs::Refresh() {
  EnsureLoaded();
  if (saving_ != Saving::Yes) return false;
  Settle();  // the file as this store last wrote it
  const std::string path = FilePath();
  const DataFileRead file = ReadDataFile(path, kMaxPrefsFileBytes);
  PrefsText text;
  if (file.status == DataFileRead::Status::Read) text = ReadPrefsText(file.bytes);
  if (file.status != DataFileRead::Status::Read || !text.damage.empty()) {
    // Nothing usable there: the values in memory are all there is of them.
    if (file.status != DataFileRead::Status::Missing)
      Write(path + " cannot be read again (" + (text.damage.empty() ? file.error : text.damage) +
            "); keeping the values of this run");
    if (!contents_.ints.empty() || !contents_.floats.empty()) Save();
    return false;
  }
  PrefsContents merged = std::move(text.contents);
  bool oursKept = !text.dropped.empty() || text.flat;
  for (const std::string& key : neverLower_) {
    const auto mine = contents_.ints.find(key);
    if (mine == contents_.ints.end()) continue;
    const auto theirs = merged.ints.find(key);
    if (theirs != merged.ints.end() && theirs->second >= mine->second) continue;
    merged.ints[key] = mine->second;
    merged.floats.erase(key);
    oursKept = true;
  }
  const bool changed = merged.ints != contents_.ints || merged.floats != contents_.floats;
  contents_ = std::move(merged);
  dirty_ = false;
  if (oursKept) Save();
  return changed;
}

bool Prefs::Save(bool retry) {
  dirty_ = true;
  framesSinceTry_ = 0;
  if (held_) return true;
  if (saving_ != Saving::Yes) {
    ++failedSaves_;  // said once, when loading
    return false;
  }
  ++saves_;
  const std::string path = FilePath();
  AtomicWriteResult result;
  if (!DataDir::Ensure(folder_)) {
    result.error = "cannot create the folder " + folder_;
    result.errorNumber = ENOTDIR;
  } else {
    std::string text = WritePrefsText(contents_);
    if (text.size() > kMaxPrefsFileBytes && !contents_.kept.empty()) {
      // Past the cap the next run would call the file damaged: the values
      // this release plays with matter more than fields it does not know.
      Write(path + ": the fields this release does not know take more than 1 MB; dropped");
      contents_.kept = nlohmann::json::object();
      text = WritePrefsText(contents_);
    }
    if (text.size() > kMaxPrefsFileBytes) {
      // Never a file the next start would refuse: the one on disk stays.
      result.error = "the values would take " + std::to_string(text.size()) + " bytes, more than the 1 MB a save holds";
      result.errorNumber = EFBIG;
    }
    if (result.error.empty() && writer_) {
      // The whole text goes by value: the worker shares nothing with the store.
      inFlightRetry_ = inFlight_ ? inFlightRetry_ && retry : retry;
      inFlight_ = true;
      handedAt_ = saves_;
      writer_->Write([path, text = std::move(text)] { return AtomicWriteFile(path, text); });
      return false;
    }
    if (result.error.empty()) result = AtomicWriteFile(path, text);
  }
  return Landed(result, retry);
}

bool Prefs::Landed(const AtomicWriteResult& result, bool retry) {
  const std::string path = FilePath();
  SaveFirst& saveFirst = world_.GetSaveFirst();
  if (!result.ok) {
    if (!retry) ++failedSaves_;
    saveFirst.SaveFailed();
    saveError_ = "could not save " + path + " (" + result.error + "); the values are kept for this run";
    saveFailure_ = {"Progress is not being saved (" + ShortReason(result.errorNumber) + "); the game keeps trying",
                    saveError_};
    if (!failureLogged_) {
      Write(saveError_);
      failureLogged_ = true;
    }
    return false;
  }
  if (failureLogged_) Write("saved " + path + " again");
  dirty_ = false;
  failureLogged_ = false;
  saveFirst.SaveLanded();
  if (afterSave_) afterSave_(path);
  return true;
}

}  // namespace gs
