#include "platform/store/prefs.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"
#include "platform/store/data_files.h"

namespace gs {

namespace {

constexpr const char* kLogPrefix = "Preferences: ";

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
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
    loadNotice_ = saveError_;
    Write(saveError_);
    return;
  }
  Load();
}

void Prefs::SweepTemporaryFiles() {
  namespace fs = std::filesystem;
  // Temporary files of a writer that was killed mid-write: never the real
  // data. Removing a name removes a link itself, never what it points at.
  const std::string tempPrefix = AtomicTempPrefix(std::string(kFileName));
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->path().filename().string().starts_with(tempPrefix) && !it->is_directory(ignored))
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
      return LeaveAlone(file.error);
    case DataFileRead::Status::Read:
      break;
  }
  PrefsText text = ReadPrefsText(file.bytes);
  if (!text.damage.empty()) return MoveAside(path, text.damage);
  contents_ = std::move(text.contents);
  for (const std::string& what : text.dropped) {
    Write(path + ": " + what + "; dropped");
    dirty_ = true;  // the next write leaves it out
  }
  if (text.flat) {
    Write(path + " has no \"ints\" or \"floats\" section; read its numbers as the values");
    dirty_ = true;
  }
  if (contents_.version > kPrefsFormatVersion)
    Write(path + " was written by a newer release (format " + std::to_string(contents_.version) +
          "); reading the values this release knows and keeping the rest");
}

void Prefs::LeaveAlone(const std::string& why) {
  saving_ = Saving::LeftAlone;
  saveError_ = why + "; left as it is, and this run plays on first-run values without saving";
  loadNotice_ = saveError_;
  Write(saveError_);
}

void Prefs::MoveAside(const std::string& path, const std::string& reason) {
  namespace fs = std::filesystem;
  const std::string base = path + ".damaged-" + TimeStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    // Saving now would write over the damaged file before anyone has seen it.
    LeaveAlone(path + " is damaged (" + reason + ") and could not be moved aside (" + ec.message() + ")");
    return;
  }
  loadNotice_ = path + " is damaged (" + reason + "); moved it to " + target + " and starting with first-run values";
  Write(loadNotice_);
}

bool Prefs::CanSave() {
  EnsureLoaded();
  return saving_ == Saving::Yes;
}

const std::string& Prefs::LoadNotice() {
  EnsureLoaded();
  return loadNotice_;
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

bool Prefs::Save() {
  dirty_ = true;
  if (held_) return true;
  if (saving_ != Saving::Yes) {
    ++failedSaves_;  // said once, when loading
    return false;
  }
  const std::string path = FilePath();
  AtomicWriteResult result;
  if (!DataDir::Ensure(folder_)) {
    result.error = "cannot create the folder " + folder_;
  } else {
    std::string text = WritePrefsText(contents_);
    if (text.size() > kMaxPrefsFileBytes && !contents_.kept.empty()) {
      // Past the cap the next run would call the file damaged: the values
      // this release plays with matter more than fields it does not know.
      Write(path + ": the fields this release does not know take more than 1 MB; dropped");
      contents_.kept = nlohmann::json::object();
      text = WritePrefsText(contents_);
    }
    result = AtomicWriteFile(path, text);
  }
  if (!result.ok) {
    ++failedSaves_;
    saveError_ = "could not save " + path + " (" + result.error + "); the values are kept for this run";
    if (!failureLogged_) {
      Write(saveError_);
      failureLogged_ = true;
    }
    return false;
  }
  dirty_ = false;
  failureLogged_ = false;
  if (afterSave_) afterSave_(path);
  return true;
}

}  // namespace gs
