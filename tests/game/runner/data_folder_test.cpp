// A run with no data folder at all (no HOME, no passwd entry): the game plays
// on with nothing persisted, says so once, and writes nowhere else instead.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/runner/game_session.h"
#include "platform/services/analytics.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs.h"
#include "support/data_files.h"

namespace gs {
namespace {

TEST(DataFolder, WithoutOneTheGamePlaysOnAndSaysSoOnce) {
  const bool rootLogBefore = std::filesystem::exists("/gemspire.log");
  DataDir::Use("");
  RunnerOptions options;
  options.seed = 1;
  options.level = 3;
  GameSession session(options);
  World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  ASSERT_TRUE(session.Start());
  world.StepFrames(120);

  EXPECT_EQ(world.System<Prefs>().GetInt("Level"), 3);  // in memory all the same
  EXPECT_FALSE(world.System<Prefs>().Persisted());
  EXPECT_FALSE(world.System<Analytics>().Writing());
  EXPECT_EQ(test::LogLinesContaining(world, "no data folder"), 1u);
  EXPECT_EQ(test::LogLinesContaining(world, "Analytics:"), 0u);
  EXPECT_EQ(test::LogLinesContaining(world, "Log:"), 0u);
  EXPECT_EQ(std::filesystem::exists("/gemspire.log"), rootLogBefore);
}

}  // namespace
}  // namespace gs
