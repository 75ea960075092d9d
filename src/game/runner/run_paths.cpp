#include "game/runner/run_paths.h"

#include <utility>
#include <vector>

#include "platform/store/data_files.h"
#include "platform/store/path_check.h"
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

}  // namespace

std::string CheckRunPaths(const RunnerOptions& o, const std::string& dataDir) {
  std::vector<std::pair<std::string, const char*>> files;
  if (!o.recordFile.empty()) files.emplace_back(o.recordFile, "write the record file");
  if (!o.saveRun.empty()) files.emplace_back(o.saveRun, "write the run");
  if (!o.dumpState.empty() && o.dumpState != "-") files.emplace_back(o.dumpState, "write the state dump");
  if (!o.screenshot.empty()) files.emplace_back(o.screenshot, "write the screenshot");
  for (const ScreenshotAt& s : o.screenshotsAt) files.emplace_back(s.path, "write the screenshot");
  for (const ScreenshotOn& s : o.screenshotsOn) files.emplace_back(s.path, "write the screenshot");
  for (const auto& [path, what] : files)
    if (std::string why = CheckFileToWrite(path); !why.empty()) return Refused(path, what, why);
  if (!o.balance.report.empty())
    if (std::string why = CheckFolderToWrite(o.balance.report); !why.empty())
      return Refused(o.balance.report, "write the report", why);
  return dataDir.empty() ? std::string() : CheckDataFolder(dataDir);
}

}  // namespace gs
