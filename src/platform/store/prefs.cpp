#include "platform/store/prefs.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"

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

}  // namespace

Prefs::Prefs(World& world) : world_(world) {}

void Prefs::SetFolder(std::string folder) {
  if (loaded_) {
    world_.GetLog().Write(std::string(kLogPrefix) + "already using " + FilePath() + "; folder " + folder + " ignored");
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
    world_.GetLog().Write(std::string(kLogPrefix) + "no data folder found; values are kept for this run only");
    failureLogged_ = true;
    return;
  }
  Load();
}

void Prefs::Load() {
  namespace fs = std::filesystem;
  const std::string path = FilePath();
  std::error_code ec;
  // Temporary files of a writer that was killed mid-write: never the real data.
  const std::string tempPrefix = AtomicTempPrefix(std::string(kFileName));
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with(tempPrefix)) fs::remove(it->path(), ec);
  }

  ec.clear();
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return;  // first run
  if (status.type() != fs::file_type::regular) {
    MoveAside(path, "not a regular file");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  if (!in || in.bad()) {
    MoveAside(path, "cannot be read");
    return;
  }
  const nlohmann::json doc = nlohmann::json::parse(contents.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    MoveAside(path, "not valid JSON");
    return;
  }
  if (!doc.is_object()) {
    MoveAside(path, "not a JSON object");
    return;
  }
  for (const char* section : {"ints", "floats"}) {
    auto it = doc.find(section);
    if (it != doc.end() && !it->is_object()) {
      MoveAside(path, std::string("\"") + section + "\" is not an object");
      return;
    }
  }
  auto drop = [&](const std::string& where, const std::string& why) {
    world_.GetLog().Write(std::string(kLogPrefix) + path + ": " + where + " " + why + "; dropped");
    dirty_ = true;  // the next write leaves it out
  };
  if (auto it = doc.find("ints"); it != doc.end()) {
    for (const auto& [key, value] : it->items()) {
      if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
          ints_[key] = static_cast<int>(value.get<uint64_t>());
          continue;
        }
      } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          ints_[key] = static_cast<int>(v);
          continue;
        }
      }
      drop("ints." + key, "is not a 32-bit integer");
    }
  }
  if (auto it = doc.find("floats"); it != doc.end()) {
    for (const auto& [key, value] : it->items()) {
      if (ints_.contains(key)) {
        drop("floats." + key, "is also an integer");
        continue;
      }
      if (value.is_number()) {
        const double v = value.get<double>();
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
          floats_[key] = static_cast<float>(v);
          continue;
        }
      }
      drop("floats." + key, "is not a finite float");
    }
  }
}

void Prefs::MoveAside(const std::string& path, const std::string& reason) {
  namespace fs = std::filesystem;
  const std::string base = path + ".damaged-" + TimeStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    world_.GetLog().Write(std::string(kLogPrefix) + path + " is damaged (" + reason +
                          ") and could not be moved aside (" + ec.message() + "); starting with first-run values");
  } else {
    world_.GetLog().Write(std::string(kLogPrefix) + path + " is damaged (" + reason + "); moved it to " + target +
                          " and starting with first-run values");
  }
}

bool Prefs::HasKey(std::string_view key) {
  EnsureLoaded();
  return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  auto it = ints_.find(key);
  return it != ints_.end() ? it->second : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  EnsureLoaded();
  auto it = floats_.find(key);
  return it != floats_.end() ? it->second : defaultValue;
}

bool Prefs::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  auto it = ints_.find(key);
  if (it != ints_.end() && it->second == value && !dirty_) return true;
  if (it != ints_.end()) {
    it->second = value;
  } else {
    ints_.emplace(std::string(key), value);
    if (auto f = floats_.find(key); f != floats_.end()) floats_.erase(f);
  }
  return Save();
}

bool Prefs::SetFloat(std::string_view key, float value) {
  EnsureLoaded();
  if (!std::isfinite(value)) {
    world_.GetLog().Write(std::string(kLogPrefix) + "refused a non-finite value for \"" + std::string(key) + "\"");
    return false;
  }
  auto it = floats_.find(key);
  // Compared bit for bit through the stored value: -0 and 0 are different
  // values to keep, and NaN never gets here.
  if (it != floats_.end() && std::signbit(it->second) == std::signbit(value) && it->second == value && !dirty_)
    return true;
  if (it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(key), value);
    if (auto i = ints_.find(key); i != ints_.end()) ints_.erase(i);
  }
  return Save();
}

bool Prefs::DeleteKey(std::string_view key) {
  EnsureLoaded();
  bool removed = false;
  if (auto i = ints_.find(key); i != ints_.end()) {
    ints_.erase(i);
    removed = true;
  }
  if (auto f = floats_.find(key); f != floats_.end()) {
    floats_.erase(f);
    removed = true;
  }
  if (!removed && !dirty_) return true;
  return Save();
}

bool Prefs::DeleteAll() {
  EnsureLoaded();
  if (ints_.empty() && floats_.empty() && !dirty_) return true;
  ints_.clear();
  floats_.clear();
  return Save();
}

bool Prefs::Save() {
  dirty_ = true;
  if (folder_.empty()) return false;  // said so once, when loading
  nlohmann::json doc = nlohmann::json::object();
  doc["version"] = 1;
  doc["ints"] = nlohmann::json::object();
  doc["floats"] = nlohmann::json::object();
  for (const auto& [key, value] : ints_) doc["ints"][key] = value;
  // A float widens to double exactly, and JSON's double text reads back to
  // that same double, so the float comes back bit for bit.
  for (const auto& [key, value] : floats_) doc["floats"][key] = static_cast<double>(value);
  const std::string path = FilePath();
  AtomicWriteResult result;
  if (!DataDir::Ensure(folder_)) {
    result.error = "cannot create the folder " + folder_;
  } else {
    result = AtomicWriteFile(path, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  }
  if (!result.ok) {
    if (!failureLogged_) {
      world_.GetLog().Write(std::string(kLogPrefix) + "could not save " + path + " (" + result.error +
                            "); the values are kept for this run");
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
