#include "game/runner/level_save.h"

#include <ctime>
#include <filesystem>

#include "platform/store/atomic_file.h"
#include "platform/store/data_files.h"

namespace gs {

namespace {

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

}  // namespace

LevelSave::LevelSave(std::string folder) : path_(std::move(folder) + "/" + std::string(kFileName)) {}

LevelSave::Loaded LevelSave::Read() const {
  Loaded loaded;
  const DataFileRead file = ReadDataFile(path_, SessionRecord::kMaxFileBytes);
  switch (file.status) {
    case DataFileRead::Status::Missing:
      return loaded;
    case DataFileRead::Status::Refused:
    case DataFileRead::Status::Failed:
      loaded.found = true;
      loaded.problem = file.error;
      return loaded;
    case DataFileRead::Status::Read:
      break;
  }
  loaded.found = true;
  RecordRead read = DecodeRecord(file.bytes);
  loaded.record = std::move(read.record);
  loaded.problem = std::move(read.error);
  return loaded;
}

bool LevelSave::Write(std::string_view bytes, std::string& error) {
  const AtomicWriteResult result = AtomicWriteFile(path_, bytes);
  if (!result.ok) {
    error = result.error;
    return false;
  }
  if (afterChange_) afterChange_(path_);
  return true;
}

void LevelSave::Remove() {
  std::error_code ec;
  if (std::filesystem::remove(path_, ec) && afterChange_) afterChange_(path_);
}

std::string LevelSave::MoveAside(const std::string& why) {
  namespace fs = std::filesystem;
  const std::string base = path_ + ".refused-" + TimeStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path_, target, ec);
  if (ec) {
    // Never read again either way: a file that cannot be moved is removed.
    fs::remove(path_, ec);
    target = "nowhere (removed)";
  }
  if (afterChange_) afterChange_(path_);
  return path_ + ": " + why + "; moved it to " + target + " and starting the game as usual";
}

}  // namespace gs
