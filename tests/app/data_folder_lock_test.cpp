// One run of the game at a time on a data folder: two runs at once on a
// folder named for them lose nothing (the second is refused before its first
// frame), a window on the player's own folder that another run holds plays
// without saving and says so, and a run sweeps only the temporary save files
// of processes that are gone.
#include "platform/files/data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/run_gemspire.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

int Wins(const std::string& summaries) {
  int wins = 0;
  for (size_t at = 0; (at = summaries.find("\"result\":\"won\"", at)) != std::string::npos; ++at) ++wins;
  return wins;
}

int StoredLevel(const std::string& folder) {
  const std::string text = ReadAll(folder + "/prefs.json");
  const size_t at = text.find("\"Level\": ");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 9);
}

const std::string kNoEnvFolder =
    "env -u GEMSPIRE_DATA_DIR -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null";

TEST(DataFolderLock, TwoRunsAtOnceOnOneFolderLoseNothing) {
  test::TempDir dir;
  const std::string folder = dir.Path() + "/data";
  test::RunResult runs[2];
  {
    std::thread other([&] {
      fs::create_directories(dir.Path() + "/b");
      runs[1] = test::RunGemspire(kNoEnvFolder,
                                  "--headless --data-dir " + folder + " --skip-tutorial --autoplay --levels 8 --seed 2",
                                  dir.Path() + "/b");
    });
    fs::create_directories(dir.Path() + "/a");
    runs[0] = test::RunGemspire(kNoEnvFolder,
                                "--headless --data-dir " + folder + " --skip-tutorial --autoplay --levels 8 --seed 1",
                                dir.Path() + "/a");
    other.join();
  }
  int won = 0;
  for (const test::RunResult& r : runs) {
    ASSERT_TRUE(r.status == 0 || r.status == 2) << r.status << ": " << r.err;
    if (r.status == 0) {
      won += Wins(r.out);
    } else {
      EXPECT_EQ(
          r.err.rfind(
              folder + ": cannot use it as the data folder (" + folder + " is in use by another run of the game (", 0),
          0u)
          << r.err;
      EXPECT_EQ(r.out, "") << "refused before its first frame";
    }
  }
  EXPECT_EQ(StoredLevel(folder), 1 + won) << "every level won by a run that played is kept";
}

TEST(DataFolderLock, AWindowOnTheUsualFolderThatAnotherRunHoldsPlaysWithoutSaving) {
  test::TempDir dir;
  const std::string usual = dir.Path() + "/home/.local/share/gemspire";
  DataFolderLock held;
  ASSERT_EQ(held.Take(usual), DataFolderLock::Result::Taken);
  const test::RunResult r =
      test::RunGemspire(kNoEnvFolder + " HOME=" + dir.Path() + "/home", "--seed 1 --level 4 --frames 30", dir.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "gemspire: Gemspire is already open on this data folder; this window plays without saving (" +
                       usual + " is in use by another run of the game (process " + std::to_string(::getpid()) + "))\n");
  EXPECT_FALSE(fs::exists(usual + "/prefs.json"));
  EXPECT_FALSE(fs::exists(usual + "/gemspire.log"));
}

TEST(DataFolderLock, OnlyTheTemporaryFilesOfProcessesThatAreGoneAreSwept) {
  test::TempDir dir;
  const std::string folder = dir.Path() + "/data";
  fs::create_directories(folder);
  const std::string live = folder + "/prefs.json.tmp-" + std::to_string(::getpid()) + "-0";
  const std::string gone = folder + "/prefs.json.tmp-999999999-0";  // past any process id Linux gives
  std::ofstream(live) << "a save being written";
  std::ofstream(gone) << "a save cut short";
  const test::RunResult r =
      test::RunGemspire(kNoEnvFolder, "--headless --data-dir " + folder + " --seed 1 --frames 5", dir.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(gone));
}

}  // namespace
}  // namespace gs
