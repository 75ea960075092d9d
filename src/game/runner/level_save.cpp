#include "game/runner/level_save.h"

#include <filesystem>

#include "platform/files/atomic_file.h"
#include "platform/files/data_files.h"

namespace gs {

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
  std::string error;
  std::string target = MoveFileAside(path_, "refused", error);
  if (target.empty()) {
    // Never read again either way: a file that cannot be moved is removed.
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    target = "nowhere (" + error + "; removed it)";
  }
  if (afterChange_) afterChange_(path_);
  return path_ + ": " + why + "; moved it to " + target + " and starting the game as usual";
}

}  // namespace gs
