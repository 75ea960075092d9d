// Where the built-in player expects each throw to strike, held against where
// the game's contact puts it (the first chain entry the throw changed), over
// whole levels. The player reads the sizes it predicts with from the scene the
// tuning files build, so a tuning with other volumes plays as truly as the one
// shipped: a changed radius cannot drift the balancing figures unseen.
//
// A throw in twenty may go elsewhere: it may strike a bonus that a long run
// brings 0.3 s after the player aimed (not there to be seen yet), and the
// player takes every jewel in the chain at the jewel template's volume, where
// a thrown jewel that joined keeps the thrown ball's. Sizes read wrong (the
// sizes shipped taken for those of another tuning) send one throw in seven
// elsewhere or more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/level/play_stats.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/scene/tuning_files.h"
#include "platform/ui/ui_system.h"
#include "support/case_name.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

struct PredictionCase {
  const char* what;
  int level;
  uint32_t seed;
  // Volumes in assets/tuning/level.json: the jewels' and the thrown ball's
  // radius (0.09 and 0.07 as shipped).
  const char* jewelRadius;
  const char* ballRadius;
};

class StrikePrediction : public ::testing::TestWithParam<PredictionCase> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string assets = dir_.Path() + "/assets";
    fs::create_directories(assets);
    fs::copy(std::string(GEMSPIRE_ASSETS_DIR) + "/tuning", assets + "/tuning", fs::copy_options::recursive);
    const std::string level = assets + "/tuning/level.json";
    std::string text = test::ReadFile(level);
    Replace(text, "\"volumeRadius\": 0.09", std::string("\"volumeRadius\": ") + GetParam().jewelRadius);
    Replace(text, "\"volumeRadius\": 0.07", std::string("\"volumeRadius\": ") + GetParam().ballRadius);
    test::WriteFile(level, text);
    setenv("GEMSPIRE_ASSETS_DIR", assets.c_str(), 1);
    TuningFiles::Forget();
  }
  void TearDown() override {
    unsetenv("GEMSPIRE_ASSETS_DIR");
    TuningFiles::Forget();
  }
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }

  test::TempDir dir_;
};

TEST_P(StrikePrediction, EveryThrowStrikesWhereThePlayerExpects) {
  const PredictionCase& c = GetParam();
  RunnerOptions o;
  o.headless = true;
  o.noDataDir = true;
  o.seed = c.seed;
  o.level = c.level;
  o.skipTutorial = true;
  GameSession session(o);
  World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  world.SetNothingDrawn(true);
  world.System<UiSystem>().SetScreenSize(1080, 1920);
  ASSERT_TRUE(session.Start()) << session.Error();
  AutoPlayer player(world, Skill::kExpert, c.seed);
  player.CheckStrikes();
  const PlayStats& stats = world.System<PlayStats>();
  for (int frame = 0; frame < 36000 && !stats.finished && !stats.gameOver; ++frame) {
    player.Think();
    world.Step();
  }
  EXPECT_TRUE(stats.finished) << "the expert wins the level";
  ASSERT_GT(player.StrikesChecked(), 0);
  EXPECT_LE(player.StrikesMissed() * 20, player.StrikesChecked())
      << player.StrikesMissed() << " of " << player.StrikesChecked() << " throws struck elsewhere than expected";
}

INSTANTIATE_TEST_SUITE_P(
    AutoPlayer, StrikePrediction,
    ::testing::Values(
        // As shipped: two colours, the first bonuses and rings, five colours, six with the long chains.
        PredictionCase{"level 6", 6, 1, "0.09", "0.07"}, PredictionCase{"level 13", 13, 2, "0.09", "0.07"},
        PredictionCase{"level 30", 30, 1, "0.09", "0.07"}, PredictionCase{"level 71", 71, 3, "0.09", "0.07"},
        PredictionCase{"level 200", 200, 2, "0.09", "0.07"},
        // Fatter jewels and ball, and thinner ones.
        PredictionCase{"level 30 fat", 30, 1, "0.13", "0.09"}, PredictionCase{"level 71 fat", 71, 3, "0.13", "0.09"},
        PredictionCase{"level 30 thin", 30, 1, "0.06", "0.04"}, PredictionCase{"level 71 thin", 71, 3, "0.06", "0.04"}),
    test::CaseName());

}  // namespace
}  // namespace gs
