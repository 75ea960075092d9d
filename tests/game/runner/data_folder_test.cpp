// The data folder as a run leaves it: with no folder at all (no HOME, no
// passwd entry) the game plays on with nothing persisted, says so once (on
// standard error as well, where a run is not a failure for it) and writes
// nowhere else instead; a run refused over a bad input file leaves no trace
// in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/runner/game_session.h"
#include "game/runner/headless_runner.h"
#include "platform/files/data_dir.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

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

TEST(DataFolder, WithoutOneARunSaysOnceThatNothingIsKeptAndEndsWell) {
  DataDir::Use("");
  RunnerOptions options;
  options.headless = true;
  options.seed = 1;
  options.level = 2;  // a save, skipped
  options.autoplay = true;
  options.levels = 1;  // and the level's, skipped too
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err).exitCode, 0);
  EXPECT_EQ(err.str(),
            "gemspire: Progress is not saved this run: no data folder was found (no HOME, XDG_DATA_HOME or "
            "GEMSPIRE_DATA_DIR)\n");
}

TEST(DataFolder, ARunRefusedOverABadInputFileLeavesNoTraceInIt) {
  test::TempDir dir;
  RunnerOptions options;
  options.headless = true;
  options.dataDir = dir.Path() + "/data";
  options.inputFile = dir.Path() + "/in.jsonl";
  test::WriteFile(options.inputFile, "{\"frame\": 1, \"type\": \"down\", \"x\": 1e300, \"y\": 1}\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err).exitCode, 2);
  EXPECT_EQ(err.str(), options.inputFile + ":1: \"x\" is 1e+300, more than 100000 pixels off the screen\n");
  EXPECT_FALSE(std::filesystem::exists(options.dataDir));
}

}  // namespace
}  // namespace gs
