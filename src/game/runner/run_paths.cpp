#include "game/runner/run_paths.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "game/runner/game_session.h"
#include "platform/files/data_files.h"
#include "platform/files/data_folder_lock.h"
#include "platform/files/path_check.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"

namespace gs {

namespace {

std::string Refused(const std::string& path, const std::string& what, const std::string& why) {
  return path + ": cannot " + what + " (" + why + ")";
}

std::string CheckDataFolder(const std::string& folder) {
  const std::string what = "use it as the data folder";
  if (std::string why = CheckFolderToWrite(folder); !why.empty()) return Refused(folder, what, why);
  // A save file the store would leave alone (a link, not a regular file, or
  // unreadable) makes the folder one this run cannot save in.
  const DataFileRead save = ReadDataFile(folder + "/" + std::string(Prefs::kFileName), 0);
  if (save.status == DataFileRead::Status::Refused || save.status == DataFileRead::Status::Failed)
    return Refused(folder, what, save.error);
  return {};
}

namespace fs = std::filesystem;

// The game's files in a data folder, by how their names begin.
bool IsGameFile(const fs::path& name) {
  const std::string s = name.string();
  for (std::string_view file :
       {Prefs::kFileName, GameSession::kLogFileName, Analytics::kFileName, DataFolderLock::kFileName})
    if (s.starts_with(file)) return true;
  return false;
}

// Where a write to `path` lands: its symbolic links followed (a dangling one
// too, as opening it for writing would), in absolute form.
fs::path WriteTarget(const std::string& path) {
  std::error_code ec;
  fs::path p = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  fs::path target = fs::weakly_canonical(p, ec);
  if (ec) target = fs::absolute(p, ec).lexically_normal();
  return target;
}

// Empty, or why writing `path` would write over a file that `folder` holds.
std::string CheckNotAFileOf(const std::string& path, const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  const fs::path target = WriteTarget(path), home = WriteTarget(folder);
  // The same folder by device and inode, or by path where it is not there yet.
  const bool inFolder = fs::equivalent(target.parent_path(), home, ec) || (ec && target.parent_path() == home);
  if (inFolder && IsGameFile(target.filename())) return "it is the data folder's " + target.filename().string();
  // The same file under another name: a hard link to one of them.
  if (fs::hard_link_count(target, ec) < 2 || ec) return {};
  for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code same;
    if (IsGameFile(it->path().filename()) && !it->is_symlink(same) && fs::equivalent(it->path(), target, same))
      return "it is the data folder's " + it->path().filename().string() + " under another name";
  }
  return {};
}

}  // namespace

std::string CheckRunPaths(const RunnerOptions& o, const std::string& dataDir,
                          const std::vector<std::string>& dataFolders) {
  std::vector<std::pair<std::string, const char*>> files;
  if (!o.recordFile.empty()) files.emplace_back(o.recordFile, "write the record file");
  if (!o.saveRun.empty()) files.emplace_back(o.saveRun, "write the run");
  if (!o.dumpState.empty() && o.dumpState != "-") files.emplace_back(o.dumpState, "write the state dump");
  if (!o.screenshot.empty()) files.emplace_back(o.screenshot, "write the screenshot");
  for (const ScreenshotAt& s : o.screenshotsAt) files.emplace_back(s.path, "write the screenshot");
  for (const ScreenshotOn& s : o.screenshotsOn) files.emplace_back(s.path, "write the screenshot");
  for (const auto& [path, what] : files) {
    if (std::string why = CheckFileToWrite(path); !why.empty()) return Refused(path, what, why);
    for (const std::string& folder : dataFolders)
      if (std::string why = CheckNotAFileOf(path, folder); !why.empty()) return Refused(path, what, why);
  }
  if (!o.balance.report.empty())
    if (std::string why = CheckFolderToWrite(o.balance.report); !why.empty())
      return Refused(o.balance.report, "write the report", why);
  return dataDir.empty() ? std::string() : CheckDataFolder(dataDir);
}

}  // namespace gs
