/*
 * Keeps one session record on disk: reads and decodes it, writes it directly or through a worker,
 * and deletes or renames it. A direct write reports its result at once. A queued one sets
 * inFlight_, and its result reaches outcome_ later, through TakeOutcome or Settle.
 */
#include "game/runner/level_save.h"

#include <filesystem>
#include <utility>

#include "platform/files/atomic_file.h"
#include "platform/files/data_files.h"
#include "platform/store/save_writer.h"

namespace gs {

LevelSave::LevelSave(std::string folder) : path_(std::move(folder) + "/" + std::string(kFileName)) {}

LevelSave::~LevelSave() = default;  // the writer finishes what it was given

void LevelSave::WriteInBackground() {
  if (!writer_) writer_ = std::make_unique<SaveWriter>();
}

LevelSave::Loaded LevelSave::Read() const {
  Loaded loaded;
  const DataFileRead file = ReadDataFile(path_, SessionRecord::kMaxFileBytes);
  switch (file.status) {
    case DataFileRead::Status::Missing:
      return loaded;
    case DataFileRead::Status::Refused:
    case DataFileRead::Status::Failed:
      // An unreadable file still counts as found, so the caller can tell it from having no file at
      // all.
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
  if (writer_) {
    // The job owns copies of the path and the bytes, since it may run after the caller's view has
    // ended.
    writer_->Write([path = path_, text = std::string(bytes)] { return AtomicWriteFile(path, text); });
    inFlight_ = true;
    return true;
  }
  const AtomicWriteResult result = AtomicWriteFile(path_, bytes);
  if (!result.ok) {
    error = result.error;
    return false;
  }
  if (afterChange_) afterChange_(path_);
  return true;
}

std::optional<std::string> LevelSave::TakeOutcome() {
  if (inFlight_) {
    if (const std::optional<AtomicWriteResult> result = writer_->TakeResult()) {
      inFlight_ = false;
      // An empty string means the write landed; nullopt is kept for no news.
      outcome_ = result->ok ? std::string() : result->error;
    }
  }
  // Emptying outcome_ here hands each result out once, including one that Settle stored earlier.
  return std::exchange(outcome_, std::nullopt);
}

void LevelSave::Settle() {
  if (!inFlight_) return;
  writer_->Wait();
  if (const std::optional<AtomicWriteResult> result = writer_->TakeResult())
    outcome_ = result->ok ? std::string() : result->error;
  inFlight_ = false;
}

void LevelSave::Remove() {
  Settle();
  std::error_code ec;
  // The error_code overload reports failure without throwing, and it returns false for a missing
  // file, so the callback runs only after a real deletion.
  if (std::filesystem::remove(path_, ec) && afterChange_) afterChange_(path_);
}

std::string LevelSave::MoveAside(const std::string& why) {
  Settle();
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
