// A level survives the process being killed: a person plays (the built-in
// player's hand standing in for theirs) in a child process that is killed
// with SIGKILL, no chance to clean up, right after the game has kept its
// level; the next start continues it in exactly the state it was kept in
// (the state dump, log aside), paused, without sending the level's start
// event again. The level may have been entered in every way a scene is
// loaded: as the first scene, after a win's CONTINUE (at the end of a frame)
// and after RESTART (at once, from the button's press). A kept level that
// cannot be continued is moved aside and said once, and the game starts as
// it would have without it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/auto_player.h"
#include "game/runner/level_save.h"
#include "game/runner/session_driver.h"
#include "game/runner/session_record.h"
#include "game/runner/state_dump.h"
#include "platform/input/input_system.h"
#include "platform/store/prefs.h"
#include "support/case_name.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

RunnerOptions Options(std::vector<std::string> args, const std::string& dataDir) {
  args.insert(args.begin(), {"--headless", "--data-dir", dataDir});
  ParseResult parsed = ParseRunnerOptions(args);
  EXPECT_EQ(parsed.error, "");
  return parsed.options;
}

// The dump a continued level must reproduce: everything but the log and the
// analytics events of earlier scenes, which tell of the process that wrote it.
std::string GameState(World& world) {
  nlohmann::ordered_json j = StateJson(world);
  j.erase("log");
  const int64_t start = world.LastSceneStart().frame;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const auto& e : j["analytics"])
    if (e["frame"].get<int64_t>() >= start) events.push_back(e);
  j["analytics"] = events;
  return j.dump(1);
}

void Press(World& world, const std::string& name) {
  world.System<InputSystem>().Queue().Push(TouchEvent::Press(world.FrameCount(), name));
}

std::string SavePath(const std::string& dir) { return dir + "/" + std::string(LevelSave::kFileName); }

fs::file_time_type WrittenAt(const std::string& path) {
  std::error_code ec;
  const auto t = fs::last_write_time(path, ec);
  return ec ? fs::file_time_type::min() : t;
}

enum class Entry { kFirstScene, kAfterContinue, kAfterRestart };
enum class Kill { kAsTheyLeave, kAfterTheNextWrite, kOnTheFinishScreen };

struct Play {
  const char* what;
  int level;
  uint32_t seed;
  Entry entry;
  int64_t frames;  // of play on the level, at least, before it is killed
  Kill kill;
};

// In a child: plays as `p` says, keeps the state the game kept its level in
// at `dir`/expected.json, and dies by SIGKILL. Never returns.
[[noreturn]] void PlayAndDie(const Play& p, const std::string& dir) {
  std::ostringstream out, err;
  const int first = p.entry == Entry::kAfterContinue ? p.level - 1 : p.level;
  SessionDriver driver(
      Options({"--level", std::to_string(first), "--skip-tutorial", "--seed", std::to_string(p.seed)}, dir),
      FrontEnd::kHeadless, out, err);
  if (!driver.Ok() || !driver.Start()) _exit(3);
  World& world = driver.GetWorld();
  AutoPlayer hand(world, Skill::kExpert, p.seed);
  auto step = [&] {
    hand.Think();
    driver.Step();
  };
  auto stepUntil = [&](auto done, int64_t most) {
    for (int64_t i = 0; i < most && !done(); ++i) step();
    if (!done()) _exit(4);
  };
  const int scenes = world.ScenesLoaded();
  if (p.entry == Entry::kAfterContinue) {
    stepUntil([&] { return world.ScenesLoaded() > scenes; }, 40000);  // won, and CONTINUE pressed
  } else if (p.entry == Entry::kAfterRestart) {
    stepUntil([&] { return driver.State() == ScreenState::kPlaying && driver.StateFrames() > 200; }, 2000);
    Press(world, "pauseButton");
    stepUntil([&] { return driver.State() == ScreenState::kPaused; }, 200);
    Press(world, "restartButton");
    stepUntil([&] { return world.ScenesLoaded() > scenes; }, 10);
  }
  const int64_t from = world.FrameCount();
  // Up to the frames asked for, or the level's end if it comes first.
  const auto ended = [&] {
    const ScreenState s = driver.State();
    return s == ScreenState::kChestPhase || s == ScreenState::kChestOpened || s == ScreenState::kFinished ||
           s == ScreenState::kGameOver;
  };
  stepUntil([&] { return world.FrameCount() - from >= p.frames || ended(); }, p.frames + 1);
  const std::string save = SavePath(dir);
  switch (p.kill) {
    case Kill::kAsTheyLeave:
      driver.SaveLevelNow();
      break;
    case Kill::kAfterTheNextWrite: {
      const auto before = WrittenAt(save);
      stepUntil([&] { return WrittenAt(save) != before; }, 400);
      break;
    }
    case Kill::kOnTheFinishScreen:
      stepUntil([&] { return driver.State() == ScreenState::kFinished; }, 40000);
      break;
  }
  test::WriteFile(dir + "/expected.json", GameState(world));
  for (int i = 0; i < 40; ++i) driver.Step();  // frames on, lost with the process
  raise(SIGKILL);
  _exit(5);
}

// Plays `p` in a child that dies by SIGKILL; false when it died otherwise.
bool KilledAfter(const Play& p, const std::string& dir) {
  return test::RunInChild([&]() -> int { PlayAndDie(p, dir); }) == 128 + SIGKILL;
}

int StartEvents(const std::string& dir, int level) {
  std::istringstream lines(test::ReadFile(dir + "/analytics.jsonl"));
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto j = nlohmann::json::parse(line);
    n += j["status"] == "start" && j["label"] == std::to_string(level);
  }
  return n;
}

class LevelResume : public ::testing::TestWithParam<Play> {};

TEST_P(LevelResume, AKilledLevelComesBackAsItWasKept) {
  const Play& p = GetParam();
  test::TempDir dir;
  const std::string& d = dir.Path();
  ASSERT_TRUE(KilledAfter(p, d));
  ASSERT_TRUE(fs::exists(SavePath(d)));

  std::ostringstream out, err;
  auto resumed = std::make_unique<SessionDriver>(Options({"--seed", "4242"}, d), FrontEnd::kHeadless, out, err);
  SessionDriver& driver = *resumed;
  ASSERT_TRUE(driver.Ok() && driver.Start()) << err.str();
  World& world = driver.GetWorld();
  ASSERT_TRUE(driver.Resumed()) << err.str() << test::ReadFile(d + "/gemspire.log");
  EXPECT_EQ(driver.Notice(), "");
  EXPECT_EQ(GameState(world), test::ReadFile(d + "/expected.json"));
  // Sent once as the level started (twice for a level restarted), never by the replay.
  EXPECT_EQ(StartEvents(d, p.level), p.entry == Entry::kAfterRestart ? 2 : 1);

  if (p.kill == Kill::kOnTheFinishScreen) {
    // CONTINUE moves "Level" on once, and nothing is left to come back to.
    ASSERT_EQ(driver.State(), ScreenState::kFinished);
    for (int i = 0; i < 60; ++i) driver.Step();
    Press(world, "finishButton");
    const int scenes = world.ScenesLoaded();
    for (int i = 0; i < 60 && world.ScenesLoaded() == scenes; ++i) driver.Step();
    EXPECT_EQ(world.System<Prefs>().GetInt("Level"), p.level + 1);
    EXPECT_FALSE(fs::exists(SavePath(d)));
    driver.Finish();
    resumed.reset();  // one game scene at a time in a process
    std::ostringstream out2, err2;
    SessionDriver again(Options({}, d), FrontEnd::kHeadless, out2, err2);
    ASSERT_TRUE(again.Ok() && again.Start());
    EXPECT_FALSE(again.Resumed());
    EXPECT_EQ(again.State(), ScreenState::kMenu);
    EXPECT_EQ(again.GetWorld().System<Prefs>().GetInt("Level"), p.level + 1);
    return;
  }
  // Shown paused; RESUME plays on from there.
  const bool playing = driver.State() == ScreenState::kPlaying;
  for (int i = 0; i < 60; ++i) driver.Step();
  if (!playing) return;
  EXPECT_EQ(driver.State(), ScreenState::kPaused);
  Press(world, "resumeButton");
  for (int i = 0; i < 70; ++i) driver.Step();
  EXPECT_EQ(driver.State(), ScreenState::kPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    SessionDriver, LevelResume,
    ::testing::Values(Play{"level 1 as it is left", 1, 4, Entry::kFirstScene, 150, Kill::kAsTheyLeave},
                      Play{"level 7 after a write in play", 7, 2, Entry::kFirstScene, 900, Kill::kAfterTheNextWrite},
                      Play{"level 30 entered by CONTINUE", 30, 5, Entry::kAfterContinue, 700, Kill::kAsTheyLeave},
                      Play{"level 12 entered by RESTART", 12, 8, Entry::kAfterRestart, 500, Kill::kAfterTheNextWrite},
                      Play{"level 200", 200, 1, Entry::kFirstScene, 600, Kill::kAsTheyLeave},
                      Play{"level 3 on its finish screen", 3, 6, Entry::kFirstScene, 0, Kill::kOnTheFinishScreen}),
    test::CaseName());

// A kept level that cannot be continued: moved aside with one log line and
// the player told once; the game starts as it would have without it.
struct BadSave {
  const char* what;
  void (*spoil)(SessionRecord&, Prefs&);
  bool truncate = false;
};

class LevelNotResumed : public ::testing::TestWithParam<BadSave> {};

TEST_P(LevelNotResumed, IsMovedAsideAndTheGameStartsAsUsual) {
  test::TempDir dir;
  const std::string& d = dir.Path();
  ASSERT_TRUE(KilledAfter({"", 5, 3, Entry::kFirstScene, 300, Kill::kAsTheyLeave}, d));
  const std::string save = SavePath(d);
  {
    World scratch;
    Prefs& prefs = scratch.System<Prefs>();
    prefs.SetFolder(d);
    RecordRead read = DecodeRecord(test::ReadFile(save));
    ASSERT_TRUE(read.record) << read.error;
    GetParam().spoil(*read.record, prefs);
    std::string bytes = EncodeRecord(*read.record);
    if (GetParam().truncate) bytes.resize(bytes.size() / 2);
    test::WriteFile(save, bytes);
  }
  // The same folder without the kept level: how the game starts without it.
  test::TempDir clean;
  fs::copy_file(d + "/prefs.json", clean.Path() + "/prefs.json");
  std::string fresh;
  {
    std::ostringstream out, err;
    SessionDriver driver(Options({"--seed", "11"}, clean.Path()), FrontEnd::kHeadless, out, err);
    ASSERT_TRUE(driver.Ok() && driver.Start());
    fresh = GameState(driver.GetWorld());
  }
  std::ostringstream out, err;
  SessionDriver driver(Options({"--seed", "11"}, d), FrontEnd::kHeadless, out, err);
  ASSERT_TRUE(driver.Ok() && driver.Start()) << err.str();
  World& world = driver.GetWorld();
  EXPECT_FALSE(driver.Resumed());
  EXPECT_EQ(driver.Notice(), LevelSave::kNotRestored);
  EXPECT_FALSE(fs::exists(save));
  int aside = 0;
  for (const std::string& name : test::FilesIn(d))
    aside += name.rfind(std::string(LevelSave::kFileName) + ".refused-", 0) == 0;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(test::LogLinesContaining(world, "cannot continue the level it holds"), 1u);
  EXPECT_EQ(GameState(world), fresh);
}

INSTANTIATE_TEST_SUITE_P(
    SessionDriver, LevelNotResumed,
    ::testing::Values(BadSave{"another build", [](SessionRecord& r, Prefs&) { r.build.code ^= 1; }},
                      BadSave{"other tuning", [](SessionRecord& r, Prefs&) { r.build.tuning ^= 1; }},
                      BadSave{"a wrong checksum", [](SessionRecord& r, Prefs&) { r.checksum ^= 1; }},
                      BadSave{"a touch lost",
                              [](SessionRecord& r, Prefs&) {
                                ASSERT_FALSE(r.events.empty());
                                r.events.erase(r.events.begin());
                              }},
                      BadSave{"damaged bytes", [](SessionRecord&, Prefs&) {}, true},
                      BadSave{"another game's level", [](SessionRecord&, Prefs& p) { p.SetInt("Level", 9); }}),
    test::CaseName());

TEST(LevelResume, ARecordLeftBehindByContinueIsDroppedWithoutAWord) {
  test::TempDir dir;
  const std::string& d = dir.Path();
  ASSERT_TRUE(KilledAfter({"", 3, 6, Entry::kFirstScene, 0, Kill::kOnTheFinishScreen}, d));
  {
    // CONTINUE stored the next level; the process died before the record went.
    World scratch;
    Prefs& prefs = scratch.System<Prefs>();
    prefs.SetFolder(d);
    prefs.SetInt("Level", 4);
  }
  std::ostringstream out, err;
  SessionDriver driver(Options({}, d), FrontEnd::kHeadless, out, err);
  ASSERT_TRUE(driver.Ok() && driver.Start());
  EXPECT_FALSE(driver.Resumed());
  EXPECT_EQ(driver.Notice(), "");
  EXPECT_FALSE(fs::exists(SavePath(d)));
  EXPECT_EQ(driver.State(), ScreenState::kMenu);
  EXPECT_EQ(driver.GetWorld().System<Prefs>().GetInt("Level"), 4);
}

}  // namespace
}  // namespace gs
