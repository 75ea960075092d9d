// The balancing report through the gemspire executable: the same runs give the
// same report, byte for byte, whether played in one process, in two, or in two
// slices merged afterwards, and none of it touches the player's data folder.
// Folders that make no report are refused with one line and status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_gemspire.h"
#include "game/runner/balance_report.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

using test::InFolder;
using test::ReadAll;

// Runs the executable headless with `args` in a fresh player's folder
// `player`, and `env` (assignments) in its environment.
test::RunResult Gemspire(const std::string& args, const std::string& player, const std::string& scratch,
                         const std::string& env = "") {
  return test::RunGemspire(env + " GEMSPIRE_DATA_DIR='" + player + "'", "--headless " + args, scratch);
}

TEST(Balance, TheReportIsTheSameInOneProcessInTwoAndMergedFromSlices) {
  test::TempDir dir;
  const std::string d = dir.Path(), player = d + "/player";
  std::filesystem::create_directories(player);
  const std::string runs = "--balance 1-3 --seeds 2 --skill casual --no-plot ";
  for (const std::string& args :
       {runs + "--jobs 1 --report " + d + "/one", runs + "--jobs 2 --report " + d + "/two",
        runs + "--shard 1/2 --report " + d + "/half1", runs + "--shard 2/2 --report " + d + "/half2",
        "--merge " + d + "/half1 " + d + "/half2 --no-plot --report " + d + "/merged"}) {
    const test::RunResult r = Gemspire(args, player, d);
    ASSERT_EQ(r.status, 0) << args << "\n" << r.err;
  }
  for (const char* file : {"runs.csv", "balance.csv", "balance.json"}) {
    SCOPED_TRACE(file);
    const std::string one = ReadAll(d + "/one/" + file);
    EXPECT_NE(one, "");
    EXPECT_EQ(ReadAll(d + "/two/" + file), one);
    EXPECT_EQ(ReadAll(d + "/merged/" + file), one);
  }
  EXPECT_NE(ReadAll(d + "/half1/runs.csv"), ReadAll(d + "/half2/runs.csv"));
  EXPECT_TRUE(std::filesystem::is_empty(player));
}

struct RefusedCase {
  const char* name;
  std::string args;  // "D" stands for the test's folder
  std::string err;   // likewise
  std::string env;   // likewise; D/assets holds tuning files with a value out of range
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, WithOneLineAndStatus2) {
  test::TempDir dir;
  const std::string d = dir.Path();
  std::filesystem::create_directories(d + "/empty");
  std::filesystem::create_directories(d + "/player");
  // Two one-run reports of different levels, written as the game writes them.
  for (int level : {1, 2}) {
    BalanceReport r;
    r.setup.firstLevel = r.setup.lastLevel = level;
    r.runs = {{level, Skill::kExpert, 1, "won", "", 9, 500, 1, 0}};
    ASSERT_EQ(WriteReport(d + "/level" + std::to_string(level), r), "");
  }
  std::ofstream(d + "/file") << "not a folder\n";
  std::filesystem::create_directories(d + "/assets");
  std::filesystem::copy(std::string(GEMSPIRE_ASSETS_DIR) + "/tuning", d + "/assets/tuning",
                        std::filesystem::copy_options::recursive);
  std::string camera = ReadAll(d + "/assets/tuning/camera.json");
  camera.replace(camera.find("\"powerOfRotation\": 180"), 22, "\"powerOfRotation\": 0");
  std::ofstream(d + "/assets/tuning/camera.json") << camera;

  const test::RunResult r = Gemspire(InFolder(GetParam().args, d), d + "/player", d, InFolder(GetParam().env, d));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, InFolder(GetParam().err, d) + "\n");
  // Refused before the first run: no report folder was made.
  EXPECT_FALSE(std::filesystem::exists(d + "/out"));
}

INSTANTIATE_TEST_SUITE_P(
    Balance, Refused,
    ::testing::Values(
        RefusedCase{"ABackwardRange", "--balance 5-2 --report D/out",
                    "gemspire: --balance needs levels like 1-200 (from 1 to 1000000, the first not above the last)"},
        RefusedCase{"AFolderWithNoReport", "--merge D/level1 D/empty --report D/out",
                    "gemspire: --merge: D/empty holds no balancing report (balance.json and runs.csv)"},
        RefusedCase{"ReportsOfOtherLevels", "--merge D/level1 D/level2 --report D/out",
                    "gemspire: --merge: D/level2 covers levels 2-2, seeds 1-1, expert, 36000 frames a run, but "
                    "D/level1 covers levels 1-1, seeds 1-1, expert, 36000 frames a run"},
        // The report's folder and the tuning files, checked before the first run.
        RefusedCase{"AReportOntoAFile", "--balance 1-2 --report D/file",
                    "gemspire: D/file: cannot write the report (it is not a folder)"},
        RefusedCase{"AMergeOntoAFile", "--merge D/level1 --report D/file",
                    "gemspire: D/file: cannot write the report (it is not a folder)"},
        RefusedCase{"AReportUnderAFile", "--balance 1-2 --report D/file/out",
                    "gemspire: D/file/out: cannot write the report (D/file is not a folder)"},
        RefusedCase{"ABadTuningFile", "--balance 1-2 --jobs 2 --report D/out",
                    "gemspire: D/assets/tuning/camera.json:4: field \"powerOfRotation\" is 0, outside 1..3600",
                    "GEMSPIRE_ASSETS_DIR=D/assets"}),
    [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
