// The session driver behind every front end: the stop conditions count the
// same levels and wins whether the run is headless or shown in a window, a
// run recorded on one screen replays on another, state screenshots fire once
// their screen has settled, and the dump and summary lines go where asked.
// A shown front end is played here the way the window's loop plays it: set
// the screen, BeforeStep, a step, AfterStep, then a draw and ScreenshotDue.
#include "game/runner/session_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

constexpr glm::ivec2 kPhone{1080, 1920};
constexpr glm::ivec2 kWindow{540, 960};

struct Shot {
  std::string path;
  std::string state;
  int64_t stateFrames;
};

struct Drive {
  int status = 0;
  std::vector<LevelSummary> levels;
  std::string out, err;
  std::vector<Shot> shots;
  std::string endState;
  int64_t endStateFrames = 0;
  int level = 0;            // the stored "Level" at the end
  int64_t leftMenuAt = -1;  // the frame at which the first menu gave way
  std::string dump;         // StateDump() at the end
};

RunnerOptions Parse(std::vector<std::string> args, const std::string& dataDir) {
  args.insert(args.begin(), {"--data-dir", dataDir});
  ParseResult parsed = ParseRunnerOptions(args);
  EXPECT_EQ(parsed.error, "");
  return parsed.options;
}

// `started` runs once the scene has started, before the first step.
Drive DriveRun(const std::vector<std::string>& args, FrontEnd frontEnd, glm::ivec2 screen, const std::string& dir,
               const std::function<void()>& started = {}) {
  std::ostringstream out, err;
  SessionDriver driver(Parse(args, dir), frontEnd, out, err);
  Drive d;
  if (driver.Ok()) {
    World& world = driver.GetWorld();
    world.System<UiSystem>().SetScreenSize(screen.x, screen.y);
    if (driver.Start()) {
      if (started) started();
      for (bool over = false; !over;) {
        if (frontEnd == FrontEnd::kShown) {
          driver.BeforeStep();
          world.Step();
          over = driver.AfterStep();
        } else {
          over = driver.Step();
        }
        if (d.leftMenuAt < 0 && driver.State() != ScreenState::kMenu) d.leftMenuAt = world.FrameCount();
        const std::string path = driver.ScreenshotDue();
        if (!path.empty())
          d.shots.push_back({path, std::string(ScreenStateName(driver.State())), driver.StateFrames()});
      }
      d.endState = ScreenStateName(driver.State());
      d.endStateFrames = driver.StateFrames();
      d.level = world.System<Prefs>().GetInt("Level");
      d.dump = driver.StateDump();
    }
  }
  d.status = driver.Finish();
  d.levels = driver.Levels();
  d.out = out.str();
  d.err = err.str();
  return d;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Wins(const std::vector<LevelSummary>& levels) {
  int n = 0;
  for (const LevelSummary& l : levels) n += l.result == "won";
  return n;
}

std::string SummaryLines(const std::vector<LevelSummary>& levels) {
  std::string s;
  for (const LevelSummary& l : levels) s += l.ToJson() + "\n";
  return s;
}

struct StopCase {
  const char* name;
  std::vector<std::string> args;
  FrontEnd frontEnd;
  glm::ivec2 screen;
  int wins;
  std::string endState;
  int level;  // the stored level at the end
};

class StopConditions : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopConditions, CountTheSameWinsOnEveryFrontEnd) {
  const StopCase& c = GetParam();
  test::TempDir dir;
  std::vector<std::string> args{"--skip-tutorial", "--seed", "3", "--autoplay"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Drive d = DriveRun(args, c.frontEnd, c.screen, dir.Path());
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(Wins(d.levels), c.wins);
  EXPECT_EQ(d.endState, c.endState);
  EXPECT_EQ(d.level, c.level);
  ASSERT_FALSE(d.levels.empty());
  for (const LevelSummary& l : d.levels) EXPECT_NE(l.result, "running") << "level " << l.level;
  // Every front end prints the same one line per level.
  EXPECT_EQ(d.out, SummaryLines(d.levels));
}

INSTANTIATE_TEST_SUITE_P(SessionDriver, StopConditions,
                         ::testing::Values(
                             // K levels: the run stops as the scene after the K-th win loads.
                             StopCase{"LevelsHeadless", {"--levels", "2"}, FrontEnd::kHeadless, kPhone, 2, "menu", 3},
                             StopCase{"LevelsShown", {"--levels", "2"}, FrontEnd::kShown, kWindow, 2, "menu", 3},
                             // --until-end: on the frame the finish screen comes, before its continue button.
                             StopCase{
                                 "UntilEndHeadless", {"--until-end"}, FrontEnd::kHeadless, kPhone, 1, "finished", 1},
                             StopCase{"UntilEndShown", {"--until-end"}, FrontEnd::kShown, kWindow, 1, "finished", 1}),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST(SessionDriver, UntilEndStopsOnTheFrameTheLevelEnds) {
  test::TempDir dir;
  const Drive d =
      DriveRun({"--skip-tutorial", "--seed", "1", "--autoplay", "--until-end"}, FrontEnd::kShown, kWindow, dir.Path());
  EXPECT_EQ(d.endState, "finished");
  EXPECT_EQ(d.endStateFrames, 0);
}

struct BoundCase {
  std::vector<std::string> args;
  FrontEnd frontEnd;
  int64_t bound;
};

class FrameBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FrameBounds, BoundScriptedRunsAndLeaveAPersonPlaying) {
  test::TempDir dir;
  std::ostringstream out, err;
  SessionDriver driver(Parse(GetParam().args, dir.Path()), GetParam().frontEnd, out, err);
  EXPECT_EQ(driver.FrameBound(), GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(SessionDriver, FrameBounds,
                         ::testing::Values(BoundCase{{}, FrontEnd::kHeadless, 36000},
                                           BoundCase{{"--levels", "3"}, FrontEnd::kHeadless, 108000},
                                           BoundCase{{"--levels", "3", "--frames", "100"}, FrontEnd::kHeadless, 100},
                                           BoundCase{{}, FrontEnd::kShown, 0},
                                           BoundCase{{"--levels", "3"}, FrontEnd::kShown, 0},
                                           BoundCase{{"--frames", "10"}, FrontEnd::kShown, 10},
                                           BoundCase{{"--autoplay", "--levels", "2"}, FrontEnd::kShown, 72000}));

TEST(SessionDriver, ARunRecordedInAWindowReplaysHeadlessOnItsLargerScreen) {
  test::TempDir a, b;
  const std::string record = a.Path() + "/rec.jsonl";
  const std::vector<std::string> game{"--skip-tutorial", "--seed", "7", "--frames", "700"};
  std::vector<std::string> played = game, replayed = game;
  played.insert(played.end(), {"--autoplay", "--record", record});
  replayed.insert(replayed.end(), {"--input", record});
  const Drive first = DriveRun(played, FrontEnd::kShown, kWindow, a.Path());
  const Drive again = DriveRun(replayed, FrontEnd::kHeadless, kPhone, b.Path());
  ASSERT_EQ(again.status, 0) << again.err;

  std::ifstream in(record);
  std::string screenLine;
  std::getline(in, screenLine);
  EXPECT_EQ(nlohmann::json::parse(screenLine), nlohmann::json::parse(R"({"screen": [540, 960]})"));
  ASSERT_GE(first.levels.at(0).throws, 3) << "the run threw, so the drags were recorded and scaled";
  EXPECT_EQ(again.levels.at(0).throws, first.levels.at(0).throws);
  // The whole state, the log included, is the same game; only the screen it
  // was played on differs.
  nlohmann::json replayedState = nlohmann::json::parse(again.dump), playedState = nlohmann::json::parse(first.dump);
  EXPECT_EQ(replayedState["screen"]["size"], nlohmann::json::array({kPhone.x, kPhone.y}));
  EXPECT_EQ(playedState["screen"]["size"], nlohmann::json::array({kWindow.x, kWindow.y}));
  replayedState.erase("screen");
  playedState.erase("screen");
  EXPECT_EQ(replayedState, playedState);
}

// A script written by hand has no screen line: its touches are read as made
// on the headless runner's 1080 by 1920 screen, so a window of another size
// plays the same game from it.
TEST(SessionDriver, AScriptWithoutAScreenLineReadsTheSameOnEveryFrontEnd) {
  test::TempDir dir;
  const std::string record = dir.Path() + "/rec.jsonl", script = dir.Path() + "/by-hand.jsonl";
  const std::vector<std::string> game{"--skip-tutorial", "--seed", "7", "--frames", "700"};
  std::vector<std::string> played = game;
  played.insert(played.end(), {"--autoplay", "--record", record});
  const Drive first = DriveRun(played, FrontEnd::kHeadless, kPhone, dir.Path() + "/first");
  ASSERT_GE(first.levels.at(0).throws, 3);
  std::string text = ReadAll(record);
  ASSERT_TRUE(text.starts_with(R"({"screen":[1080.0,1920.0]})")) << text.substr(0, 40);
  std::ofstream(script) << text.substr(text.find('\n') + 1);
  std::vector<std::string> replayed = game;
  replayed.insert(replayed.end(), {"--input", script});
  const struct {
    const char* name;
    FrontEnd frontEnd;
    glm::ivec2 screen;
  } ends[] = {{"headless", FrontEnd::kHeadless, kPhone}, {"window", FrontEnd::kShown, kWindow}};
  for (const auto& e : ends) {
    const Drive again = DriveRun(replayed, e.frontEnd, e.screen, dir.Path() + "/" + e.name);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.levels.at(0).throws, first.levels.at(0).throws) << e.name;
    EXPECT_EQ(again.levels.at(0).runsRemoved, first.levels.at(0).runsRemoved) << e.name;
  }
}

TEST(SessionDriver, StateScreenshotsFireOnceTheirScreenHasSettledAndEndTheRun) {
  test::TempDir dir;
  const Drive d = DriveRun({"--skip-tutorial", "--seed", "3", "--autoplay", "--screenshot-on", "menu:m.png",
                            "--screenshot-on", "playing:p.png", "--screenshot-on", "finished:f.png"},
                           FrontEnd::kShown, kWindow, dir.Path());
  ASSERT_EQ(d.shots.size(), 3u);
  const char* order[][2] = {{"m.png", "menu"}, {"p.png", "playing"}, {"f.png", "finished"}};
  for (size_t i = 0; i < d.shots.size(); ++i) {
    EXPECT_EQ(d.shots[i].path, order[i][0]);
    EXPECT_EQ(d.shots[i].state, order[i][1]);
    EXPECT_EQ(d.shots[i].stateFrames, SessionDriver::kSettled) << "the first drawn frame once settled";
  }
  // The last one taken, the run ends with the next step, long before its bound.
  EXPECT_EQ(d.endState, "finished");
  EXPECT_EQ(d.endStateFrames, SessionDriver::kSettled + 1);
}

struct LingerCase {
  const char* name;
  FrontEnd frontEnd;
  int64_t earliest, latest;  // when the first menu may give way to play
};

class Lingering : public ::testing::TestWithParam<LingerCase> {};

TEST_P(Lingering, ThePlayerLooksAtAScreenOnlyWhereAPersonWatches) {
  test::TempDir dir;
  const Drive d = DriveRun({"--skip-tutorial", "--seed", "3", "--autoplay", "--frames", "200"}, GetParam().frontEnd,
                           kPhone, dir.Path());
  EXPECT_GE(d.leftMenuAt, GetParam().earliest);
  EXPECT_LE(d.leftMenuAt, GetParam().latest);
}

INSTANTIATE_TEST_SUITE_P(SessionDriver, Lingering,
                         ::testing::Values(
                             // The player wakes 10 frames into a scene; headless it presses play at
                             // once. Play starts the level 0.25 s (15 frames) after the press.
                             LingerCase{"Headless", FrontEnd::kHeadless, 10 + 15, SessionDriver::kLinger - 1},
                             LingerCase{"Shown", FrontEnd::kShown, SessionDriver::kLinger + 15,
                                        SessionDriver::kLinger + 30}),
                         [](const ::testing::TestParamInfo<LingerCase>& i) { return std::string(i.param.name); });

TEST(SessionDriver, ADumpOnStandardOutputSendsTheSummaryLinesToTheErrorStream) {
  test::TempDir dir;
  const Drive d = DriveRun({"--skip-tutorial", "--seed", "2", "--frames", "30", "--dump-state", "-"}, FrontEnd::kShown,
                           kWindow, dir.Path());
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.out, d.dump + "\n");
  EXPECT_EQ(d.err, SummaryLines(d.levels));
  ASSERT_EQ(d.levels.size(), 1u);
  EXPECT_EQ(d.levels[0].result, "running");
  EXPECT_EQ(d.levels[0].frames, 30);
}

// Every file and folder under `root`, with a file's contents: what a run
// refused before its first frame must leave exactly as it found it.
std::map<std::string, std::string> Tree(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    tree[it->path().string()] = it->is_regular_file() && !it->is_symlink() ? ReadAll(it->path().string()) : "";
  return tree;
}

struct FailCase {
  const char* name;
  std::vector<std::string> args;  // "DIR" stands for the test's folder, the data folder is DIR/data
  int status;
  std::string error;          // the first line on the error stream, DIR again for the folder
  bool brokenTuning = false;  // the tuning files are a copy with a value of the wrong kind
};

class Failures : public ::testing::TestWithParam<FailCase> {};

std::string InDir(std::string s, const std::string& dir) {
  for (size_t at = 0; (at = s.find("DIR", at)) != std::string::npos; at += dir.size()) s.replace(at, 3, dir);
  return s;
}

TEST_P(Failures, GiveTheirStatusAndOneLineAndWriteNothing) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string d = dir.Path();
  // A plain file, a data folder whose save file is a link, a data folder
  // with a save and other names for it (a hard link, a symbolic link, a
  // link to the folder), and a copy of the tuning files whose level file
  // has a flag written as a word.
  std::ofstream(d + "/file") << "not a folder\n";
  fs::create_directories(d + "/linked");
  fs::create_symlink(d + "/file", d + "/linked/prefs.json");
  fs::create_directories(d + "/played");
  std::ofstream(d + "/played/prefs.json") << R"({"version": 1, "ints": {"Level": 250}, "floats": {}})" << '\n';
  fs::create_hard_link(d + "/played/prefs.json", d + "/hard-link");
  fs::create_symlink(d + "/played/prefs.json", d + "/link");
  fs::create_symlink(d + "/played/gemspire.log", d + "/dangling-link");
  fs::create_directory_symlink(d + "/played", d + "/folder-link");
  fs::create_directories(d + "/assets");
  fs::copy(std::string(GEMSPIRE_ASSETS_DIR) + "/tuning", d + "/assets/tuning", fs::copy_options::recursive);
  std::string level = ReadAll(d + "/assets/tuning/level.json");
  level.replace(level.find("\"testMode\": false"), 17, "\"testMode\": \"no\"");
  std::ofstream(d + "/assets/tuning/level.json") << level;
  if (GetParam().brokenTuning) setenv("GEMSPIRE_ASSETS_DIR", (d + "/assets").c_str(), 1);
  const auto before = Tree(d);

  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) a = InDir(a, d);
  const Drive run = DriveRun(args, FrontEnd::kHeadless, kPhone, d + "/data");
  unsetenv("GEMSPIRE_ASSETS_DIR");
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), InDir(GetParam().error, d));
  if (GetParam().status == 2) EXPECT_EQ(Tree(d), before);
}

INSTANTIATE_TEST_SUITE_P(
    SessionDriver, Failures,
    ::testing::Values(
        FailCase{"MissingInput", {"--input", "DIR/none.jsonl"}, 2, "DIR/none.jsonl: cannot open the input file"},
        FailCase{"InputIsAFolder", {"--input", "DIR"}, 2, "DIR: a folder, not an input file"},
        // Every output is checked before the first frame, and refused with the reason.
        FailCase{"RecordInAMissingFolder",
                 {"--record", "DIR/no/rec.jsonl"},
                 2,
                 "DIR/no/rec.jsonl: cannot write the record file (there is no folder DIR/no)"},
        FailCase{"DumpInAMissingFolder",
                 {"--frames", "2", "--dump-state", "DIR/no/d.json"},
                 2,
                 "DIR/no/d.json: cannot write the state dump (there is no folder DIR/no)"},
        FailCase{"DumpOntoAFolder", {"--dump-state", "DIR"}, 2, "DIR: cannot write the state dump (it is a folder)"},
        FailCase{"DumpUnderAFile",
                 {"--dump-state", "DIR/file/d.json"},
                 2,
                 "DIR/file/d.json: cannot write the state dump (DIR/file is not a folder)"},
        FailCase{"Screenshot",
                 {"--screenshot", "DIR/no/s.png"},
                 2,
                 "DIR/no/s.png: cannot write the screenshot (there is no folder DIR/no)"},
        FailCase{"ScreenshotAt", {"--screenshot-at", "5:DIR"}, 2, "DIR: cannot write the screenshot (it is a folder)"},
        FailCase{"ScreenshotOn",
                 {"--screenshot-on", "menu:DIR/no/m.png"},
                 2,
                 "DIR/no/m.png: cannot write the screenshot (there is no folder DIR/no)"},
        // No output may be a file of the data folder, whatever the name it is given.
        FailCase{"RecordOverTheSave",
                 {"--data-dir", "DIR/played", "--record", "DIR/played/prefs.json"},
                 2,
                 "DIR/played/prefs.json: cannot write the record file (it is the data folder's prefs.json)"},
        FailCase{"DumpOverTheSaveThroughALinkedFolder",
                 {"--data-dir", "DIR/played", "--dump-state", "DIR/folder-link/./prefs.json"},
                 2,
                 "DIR/folder-link/./prefs.json: cannot write the state dump (it is the data folder's prefs.json)"},
        FailCase{"DumpOverTheSaveThroughAHardLink",
                 {"--data-dir", "DIR/played", "--dump-state", "DIR/hard-link"},
                 2,
                 "DIR/hard-link: cannot write the state dump (it is the data folder's prefs.json under another "
                 "name)"},
        FailCase{"ScreenshotOverTheSaveThroughALink",
                 {"--data-dir", "DIR/played", "--screenshot-on", "menu:DIR/link"},
                 2,
                 "DIR/link: cannot write the screenshot (it is the data folder's prefs.json)"},
        FailCase{"RecordOntoALogNotYetWritten",
                 {"--data-dir", "DIR/played", "--record", "DIR/dangling-link"},
                 2,
                 "DIR/dangling-link: cannot write the record file (it is the data folder's gemspire.log)"},
        FailCase{"RecordOntoTheLock",
                 {"--data-dir", "DIR/played", "--record", "DIR/played/gemspire.lock"},
                 2,
                 "DIR/played/gemspire.lock: cannot write the record file (it is the data folder's gemspire.lock)"},
        FailCase{"DumpOntoARotatedFileNotYetWritten",
                 {"--data-dir", "DIR/played", "--frames", "2", "--dump-state", "DIR/played/analytics.jsonl.1"},
                 2,
                 "DIR/played/analytics.jsonl.1: cannot write the state dump (it is the data folder's "
                 "analytics.jsonl.1)"},
        // A data folder someone named must be one the run can save in.
        FailCase{"DataFolderIsAFile",
                 {"--data-dir", "DIR/file"},
                 2,
                 "DIR/file: cannot use it as the data folder (it is not a folder)"},
        FailCase{"DataFolderUnderAFile",
                 {"--data-dir", "DIR/file/data"},
                 2,
                 "DIR/file/data: cannot use it as the data folder (DIR/file is not a folder)"},
        FailCase{"DataFolderWithALinkedSaveFile",
                 {"--data-dir", "DIR/linked"},
                 2,
                 "DIR/linked: cannot use it as the data folder (DIR/linked/prefs.json is a symbolic link; not "
                 "followed)"},
        // The tuning files are read before any key is written, --level's and --skip-tutorial's included.
        FailCase{"BadTuning",
                 {"--level", "5", "--skip-tutorial", "--record", "DIR/rec.jsonl"},
                 2,
                 "DIR/assets/tuning/level.json:2: field \"testMode\" must be true or false",
                 true},
        // Found only once played: the run plays, then says so.
        FailCase{"RecordThatCannotBeWritten",
                 {"--skip-tutorial", "--autoplay", "--frames", "300", "--record", "/dev/full"},
                 1,
                 "/dev/full: cannot write the record file"},
        FailCase{"DumpThatCannotBeWritten",
                 {"--frames", "2", "--dump-state", "/dev/full"},
                 1,
                 "/dev/full: cannot write the state dump"}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

class FailedSaves : public ::testing::TestWithParam<FrontEnd> {};

TEST_P(FailedSaves, AreSaidOnceAndEndTheRunWithStatus3) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string save = dir.Path() + "/prefs.json";
  // Once the first run's keys are on disk, a folder takes the save file's
  // place: every later save (each level won writes the level and the coins)
  // fails, as on a full disk.
  const Drive d =
      DriveRun({"--skip-tutorial", "--seed", "3", "--autoplay", "--levels", "2"}, GetParam(), kWindow, dir.Path(), [&] {
        fs::remove(save);
        fs::create_directories(save + "/in-the-way");
      });
  EXPECT_EQ(d.status, SessionDriver::kNotSaved);
  EXPECT_EQ(Wins(d.levels), 2) << "the game plays on";
  EXPECT_EQ(d.level, 3) << "with the progress kept in memory";
  EXPECT_EQ(d.out, SummaryLines(d.levels));
  std::istringstream lines(d.err);
  std::string first, more;
  std::getline(lines, first);
  EXPECT_EQ(first.rfind("gemspire: Progress is not being saved (", 0), 0u) << first;
  EXPECT_NE(first.find("(could not save " + save), std::string::npos) << first;
  EXPECT_FALSE(std::getline(lines, more)) << "said once: " << d.err;
}

INSTANTIATE_TEST_SUITE_P(SessionDriver, FailedSaves, ::testing::Values(FrontEnd::kHeadless, FrontEnd::kShown),
                         [](const ::testing::TestParamInfo<FrontEnd>& i) {
                           return std::string(i.param == FrontEnd::kHeadless ? "Headless" : "Shown");
                         });

}  // namespace
}  // namespace gs
