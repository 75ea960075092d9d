// A shown run whose store writes on its worker thread, as the window runs:
// the save of the last level won is on disk once the run has ended, and
// saves that fail are said once and end the run with status 3, as when the
// writes hold the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/session_driver.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

struct Played {
  int status = 0;
  int wins = 0;
  std::string err;
};

// Plays as the window's loop does; `started` runs once the scene has started.
Played PlayShown(const std::string& dataDir, const std::function<void(Prefs&)>& started = {}) {
  ParseResult parsed =
      ParseRunnerOptions({"--data-dir", dataDir, "--skip-tutorial", "--seed", "3", "--autoplay", "--levels", "2"});
  EXPECT_EQ(parsed.error, "");
  std::ostringstream out, err;
  SessionDriver driver(parsed.options, FrontEnd::kShown, out, err);
  World& world = driver.GetWorld();
  driver.SaveInBackground();
  world.System<UiSystem>().SetScreenSize(540, 960);
  Played r;
  if (driver.Start()) {
    if (started) started(world.System<Prefs>());
    for (bool over = false; !over;) {
      driver.BeforeStep();
      world.Step();
      over = driver.AfterStep();
    }
  }
  r.status = driver.Finish();
  for (const LevelSummary& l : driver.Levels()) r.wins += l.result == "won";
  r.err = err.str();
  return r;
}

TEST(BackgroundSaves, TheLastLevelWonIsOnDiskOnceTheRunHasEnded) {
  test::TempDir dir;
  const Played r = PlayShown(dir.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.wins, 2);
  test::TestWorld next;
  Prefs& stored = next.System<Prefs>();
  stored.SetFolder(dir.Path());
  EXPECT_EQ(stored.GetInt("Level"), 3);
}

TEST(BackgroundSaves, SavesThatFailAreSaidOnceAndEndTheRunWithStatus3) {
  test::TempDir dir;
  const std::string save = dir.Path() + "/prefs.json";
  // Once the first run's keys are on disk, a folder takes the save file's
  // place: every later save fails, as on a full disk.
  const Played r = PlayShown(dir.Path(), [&](Prefs& prefs) {
    ASSERT_TRUE(prefs.SaveNow());
    fs::remove(save);
    fs::create_directories(save + "/in-the-way");
  });
  EXPECT_EQ(r.status, SessionDriver::kNotSaved);
  EXPECT_EQ(r.wins, 2) << "the game plays on";
  std::istringstream lines(r.err);
  std::string first, more;
  std::getline(lines, first);
  EXPECT_EQ(first.rfind("gemspire: Progress is not being saved (", 0), 0u) << first;
  EXPECT_FALSE(std::getline(lines, more)) << "said once: " << r.err;
}

}  // namespace
}  // namespace gs
