// The built-in player's skills draw their human errors from a source of their
// own: a run at any skill, recorded, replays exactly with no player at all, and
// the game's own random source stands where it stood in the recorded run. So
// the game draws the same for the same touches whoever makes them. A person's
// hand keeps, on average, to the published figures it is made from
// (player_skill.h), in seconds and millimetres of a phone's screen; the
// expert's hand takes no time and draws nothing.
#include <gtest/gtest.h>

#include <cmath>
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

constexpr float kScreen = 1080.f;
constexpr float kPixelsPerMm = kScreen / kPhoneWidthMm;
constexpr int kDraws = 4000;

struct HandCase {
  const char* name;
  Skill skill;
  int colours;
  float reaction;  // seconds: tauP + I_C log2(colours + 1) + tauM
  float travelMm;  // a drag of this far
  float widthMm;   //   onto a target this wide
  float drag;      // seconds: I_M log2(D / W + 1)
  float spreadMm;  // sqrt((W / 4.133)^2 + 1.5^2)
  float slips;     // of the throws
};

class HandFigures : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandFigures, KeepToThePublishedFiguresOnAverage) {
  const HandCase& c = GetParam();
  PlayerHand hand(c.skill, 11);
  double reaction = 0, drag = 0, error = 0, errorSquared = 0;
  int slips = 0;
  for (int i = 0; i < kDraws; ++i) {
    reaction += static_cast<double>(hand.ReactionFrames(c.colours)) / 60.0;
    // The drag's frames count the press's frame: the movement is one fewer.
    drag += (hand.DragFrames(c.travelMm * kPixelsPerMm, c.widthMm * kPixelsPerMm, kScreen) - 1) / 60.0;
    const double e = hand.EndpointError(c.widthMm * kPixelsPerMm, kScreen) / kPixelsPerMm;
    error += e;
    errorSquared += e * e;
    const float made = hand.DragMade();
    slips += made < 1.f;
    if (made < 1.f) {
      EXPECT_GE(made, 0.2f);
      EXPECT_LE(made, 0.8f);
    }
  }
  // Times come in whole frames: within a frame of the figure on average.
  EXPECT_NEAR(reaction / kDraws, c.reaction, 1.0 / 60.0);
  EXPECT_NEAR(drag / kDraws, std::max(c.drag, 1.f / 60.f), 1.0 / 60.0);
  EXPECT_NEAR(error / kDraws, 0.0, 0.05);
  EXPECT_NEAR(std::sqrt(errorSquared / kDraws), c.spreadMm, 0.05 * c.spreadMm);
  EXPECT_NEAR(static_cast<double>(slips) / kDraws, c.slips, 0.006);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerSkill, HandFigures,
    ::testing::Values(
        // 0.1 + 0.15 * 2 + 0.07; a 5.7 mm drag onto a 1.9 mm jewel (two bits) takes 0.2 s.
        HandCase{"CasualAmongThreeColours", Skill::kCasual, 3, 0.47f, 5.7f, 1.9f, 0.2f, 1.5689f, 0.015f},
        // 0.1 + 0.15 * log2(7) + 0.07: the choice grows with the colours.
        HandCase{"CasualAmongSixColours", Skill::kCasual, 6, 0.5911f, 5.7f, 1.9f, 0.2f, 1.5689f, 0.015f},
        // The slow person: 0.2 + 0.157 * 2 + 0.1, and 0.12 s a bit; a wide target spreads more.
        HandCase{"NoviceAmongThreeColours", Skill::kNovice, 3, 0.614f, 12.f, 4.f, 0.24f, 1.7851f, 0.03f},
        // No drag at all: the press and the lift in the next frames.
        HandCase{"NoviceWithNoTurn", Skill::kNovice, 1, 0.457f, 0.f, 1.9f, 0.f, 1.5689f, 0.03f}),
    [](const ::testing::TestParamInfo<HandCase>& i) { return std::string(i.param.name); });

TEST(PlayerSkill, TheExpertsHandTakesNoTimeAndDrawsNothing) {
  PlayerHand hand(Skill::kExpert, 11);
  EXPECT_EQ(hand.ReactionFrames(6), 0);
  EXPECT_TRUE(hand.Reacted(100, 6));
  EXPECT_EQ(hand.DragFrames(300.f, 20.f, kScreen), 2);
  EXPECT_EQ(hand.EndpointError(20.f, kScreen), 0.f);
  EXPECT_EQ(hand.DragMade(), 1.f);
}

TEST(PlayerSkill, AReactionRunsFromTheFirstReadyFrameUntilTheThrow) {
  PlayerHand hand(Skill::kCasual, 3);
  PlayerHand same(Skill::kCasual, 3);
  const int64_t wait = same.ReactionFrames(4);
  ASSERT_GT(wait, 0);
  for (int64_t f = 100; f < 100 + wait; ++f) EXPECT_FALSE(hand.Reacted(f, 4)) << f;
  // Ready it stays, whatever holds the throw back, until the throw resets it.
  EXPECT_TRUE(hand.Reacted(100 + wait, 4));
  EXPECT_TRUE(hand.Reacted(100 + wait + 30, 4));
  hand.Reset();
  EXPECT_FALSE(hand.Reacted(500, 4));
}

}  // namespace
}  // namespace gs
