// The built-in player's skills draw their human errors from a source of their
// own: a run at any skill, recorded, replays exactly with no player at all, and
// the game's own random source stands where it stood in the recorded run. So
// the game draws the same for the same touches whoever makes them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/session_driver.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

struct Played {
  std::string dump;
  std::vector<LevelSummary> levels;
  uint32_t nextGameDraw = 0;  // the game's source, drawn once after the run
};

Played Play(std::vector<std::string> args) {
  test::TempDir data;
  args.insert(args.end(),
              {"--data-dir", data.Path(), "--seed", "7", "--level", "12", "--skip-tutorial", "--until-end"});
  ParseResult parsed = ParseRunnerOptions(args);
  EXPECT_EQ(parsed.error, "");
  std::ostringstream out, err;
  SessionDriver driver(parsed.options, FrontEnd::kHeadless, out, err);
  Played run;
  EXPECT_TRUE(driver.Ok()) << err.str();
  World& world = driver.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<UiSystem>().SetScreenSize(1080, 1920);
  if (driver.Start())
    while (!driver.Step()) {
    }
  run.dump = driver.StateDump();
  run.nextGameDraw = world.GameRandom().NextU32();
  EXPECT_EQ(driver.Finish(), 0) << err.str();
  run.levels = driver.Levels();
  return run;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PlayerSkill, ARunAtEverySkillReplaysExactlyAndLeavesTheGamesDrawsAsTheyWere) {
  test::TempDir dir;
  std::vector<std::string> records;
  for (const char* skill : {"expert", "casual", "novice"}) {
    SCOPED_TRACE(skill);
    const std::string record = dir.Path() + "/" + skill + ".jsonl";
    const Played played = Play({"--autoplay", "--skill", skill, "--record", record});
    const Played replayed = Play({"--input", record});
    ASSERT_EQ(played.levels.size(), 1u);
    EXPECT_NE(played.levels[0].result, "running");  // the level was played to its end
    EXPECT_EQ(replayed.dump, played.dump);
    EXPECT_EQ(replayed.nextGameDraw, played.nextGameDraw);
    ASSERT_EQ(replayed.levels.size(), 1u);
    EXPECT_EQ(replayed.levels[0].ToJson(), played.levels[0].ToJson());
    records.push_back(ReadAll(record));
  }
  // The skill reaches the player: each plays its own game.
  EXPECT_NE(records[0], records[1]);
  EXPECT_NE(records[1], records[2]);
}

}  // namespace
}  // namespace gs
