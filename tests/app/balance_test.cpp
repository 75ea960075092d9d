// The balancing report through the gemspire executable: the same runs give the
// same report, byte for byte, whether played in one process, in two, in two
// slices merged afterwards, or in a slice stopped part way and played again,
// and none of it touches the player's data folder. Folders that make no report
// are refused with one line and status 2, and so are slices played with other
// tuning files. `--jobs 0` plays in as many processes as the CPUs this one may
// use; an executable copied with its assets beside it plays with those; the
// plot script draws only a finished report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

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
  // A slice stopped part way: its first runs, the next cut short, no report yet.
  const std::string whole = ReadAll(d + "/one/runs.csv");
  size_t cut = 0;
  for (int line = 0; line < 4; ++line) cut = whole.find('\n', cut) + 1;
  std::filesystem::create_directories(d + "/stopped");
  std::ofstream(d + "/stopped/runs.csv") << whole.substr(0, cut + 5);
  const test::RunResult resumed = Gemspire(runs + "--jobs 2 --report " + d + "/stopped", player, d);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("resuming " + d + "/stopped: 2 of 6 runs played already"), std::string::npos)
      << resumed.err;
  for (const char* file : {"runs.csv", "balance.csv", "balance.json"}) {
    SCOPED_TRACE(file);
    const std::string one = ReadAll(d + "/one/" + file);
    EXPECT_NE(one, "");
    EXPECT_EQ(ReadAll(d + "/two/" + file), one);
    EXPECT_EQ(ReadAll(d + "/merged/" + file), one);
    EXPECT_EQ(ReadAll(d + "/stopped/" + file), one);
  }
  EXPECT_NE(ReadAll(d + "/half1/runs.csv"), ReadAll(d + "/half2/runs.csv"));
  // What made the report is said in both of its files.
  BalanceReport head;
  ASSERT_TRUE(ParseRunsHeader(whole.substr(0, whole.find('\n')), head));
  EXPECT_EQ(head.tuning.size(), 16u);
  EXPECT_FALSE(head.build.empty());
  const std::string json = ReadAll(d + "/one/balance.json");
  EXPECT_NE(json.find("\"tuning\": \"" + head.tuning + "\""), std::string::npos);
  EXPECT_NE(json.find("\"build\": \"" + head.build + "\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(player));
}

TEST(Balance, JobsZeroPlaysInAsManyProcessesAsTheCpusItMayUse) {
  test::TempDir dir;
  const std::string d = dir.Path();
  std::filesystem::create_directories(d + "/player");
  for (const auto& [cpus, said] : {std::pair{"0", "with 1 process"}, std::pair{"0,1", "with 2 processes"}}) {
    SCOPED_TRACE(cpus);
    const test::RunResult r =
        test::RunGemspire(std::string("GEMSPIRE_DATA_DIR='") + d + "/player' taskset -c " + cpus,
                          "--headless --balance 1-2 --seeds 2 --jobs 0 --no-plot --report " + d + "/r", d);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
  }
}

TEST(Balance, AnExecutableCopiedWithItsAssetsPlaysWithThose) {
  test::TempDir dir;
  const std::string d = dir.Path();
  namespace fs = std::filesystem;
  fs::create_directories(d + "/player");
  fs::create_directories(d + "/sweep/assets");
  fs::copy_file(GEMSPIRE_BINARY, d + "/sweep/gemspire");
  fs::copy(std::string(GEMSPIRE_ASSETS_DIR) + "/tuning", d + "/sweep/assets/tuning", fs::copy_options::recursive);
  // Its own copy of the tuning, with a value out of range, shows which it read.
  std::string camera = ReadAll(d + "/sweep/assets/tuning/camera.json");
  camera.replace(camera.find("\"powerOfRotation\": 180"), 22, "\"powerOfRotation\": 0");
  std::ofstream(d + "/sweep/assets/tuning/camera.json") << camera;
  const std::string command = "env -u GEMSPIRE_ASSETS_DIR GEMSPIRE_DATA_DIR='" + d + "/player' '" + d +
                              "/sweep/gemspire' --headless --balance 1-2 --report '" + d + "/out' >'" + d +
                              "/out.txt' 2>&1";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
  EXPECT_EQ(ReadAll(d + "/out.txt"), "gemspire: " + d +
                                         "/sweep/assets/tuning/camera.json:4: field \"powerOfRotation\" is 0, "
                                         "outside 1..3600\n");
}

// The plot script, with Debian's python3 (which python3-matplotlib serves).
TEST(Balance, ThePlotIsDrawnOnlyFromAFinishedReport) {
  test::TempDir dir;
  const std::string d = dir.Path();
  BalanceReport r;
  r.setup.firstLevel = 1;
  r.setup.lastLevel = 3;
  r.tuning = "0123456789abcdef";
  r.build = "0123456789abcdef";
  r.runs = {{1, Skill::kExpert, 1, "won", "", 9, 500, 1, 0},
            {2, Skill::kExpert, 1, "lost", "jewel", 19, 900, 0, 0},
            {3, Skill::kExpert, 1, "won", "", 29, 1500, 1, 1}};
  ASSERT_EQ(WriteReport(d + "/whole", r), "");
  std::filesystem::create_directories(d + "/unfinished");
  std::filesystem::copy_file(d + "/whole/balance.csv", d + "/unfinished/balance.csv");
  std::filesystem::create_directories(d + "/cut");
  std::filesystem::copy_file(d + "/whole/balance.json", d + "/cut/balance.json");
  const std::string csv = ReadAll(d + "/whole/balance.csv");
  std::ofstream(d + "/cut/balance.csv") << csv.substr(0, csv.rfind('\n', csv.size() - 2) + 1);
  const std::string script = std::string(GEMSPIRE_ASSETS_DIR) + "/../tools/plot_balance.py";
  struct Case {
    const char* folder;
    int status;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{
           {"whole", 0, ""},
           {"unfinished", 2, "plot_balance.py: D/unfinished holds no finished balancing report (no balance.json"},
           {"cut", 2, "plot_balance.py: D/cut/balance.csv: its rows are not those of balance.json"}}) {
    SCOPED_TRACE(c.folder);
    const std::string out = d + "/plot.txt";
    const int raw =
        std::system(("/usr/bin/python3 '" + script + "' '" + d + "/" + c.folder + "' >'" + out + "' 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << ReadAll(out);
    EXPECT_EQ(ReadAll(out).rfind(InFolder(c.says, d), 0), 0u) << ReadAll(out);
    EXPECT_EQ(std::filesystem::exists(d + "/" + c.folder + "/balance.png"), c.status == 0);
  }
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
  // One-run reports of different levels, and of level 1 played with other
  // tuning files, written as the game writes them; and a slice stopped part
  // way, its runs.csv and no balance.json.
  for (const auto& [name, level, tuning] :
       {std::tuple{"level1", 1, "0123456789abcdef"}, std::tuple{"level2", 2, "0123456789abcdef"},
        std::tuple{"retuned", 1, "00000000000000ff"}}) {
    BalanceReport r;
    r.setup.firstLevel = r.setup.lastLevel = level;
    r.tuning = tuning;
    r.build = "1111111111111111";
    r.runs = {{level, Skill::kExpert, 1, "won", "", 9, 500, 1, 0}};
    ASSERT_EQ(WriteReport(d + "/" + name, r), "");
  }
  std::filesystem::create_directories(d + "/stopped");
  std::filesystem::copy_file(d + "/level1/runs.csv", d + "/stopped/runs.csv");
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
        RefusedCase{"ReportsOfOtherTuning", "--merge D/level1 D/retuned --report D/out",
                    "gemspire: --merge: D/retuned was played with tuning 00000000000000ff and build "
                    "1111111111111111, but D/level1 with tuning 0123456789abcdef and build 1111111111111111"},
        RefusedCase{"ASliceStoppedPartWay", "--merge D/stopped --report D/out",
                    "gemspire: --merge: D/stopped holds no finished balancing report: runs.csv but no balance.json "
                    "(its slice is still being played or was stopped; playing it again resumes it)"},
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
