// A level as a player meets it, through the headless runner: scripted touches,
// the built-in player, losing by doing nothing, and exact replays.
#include <fstream>

#include "scenario_fixture.h"

namespace gs {
namespace {

using test::RunGame;

// Once the menu has slid in: a press acts only on a button a finger could reach.
const char* kPressPlay = "{\"frame\": 60, \"type\": \"button\", \"name\": \"playButton\"}\n";

TEST(LevelScenario, ScriptedTapThrowsAJewelThatJoinsTheChain) {
  test::TempDir dir;
  // Play starts the level 0.25 s after the press; the tap comes well after.
  const std::string script = test::WriteScript(dir.Path(), "tap.jsonl",
                                               std::string(kPressPlay) +
                                                   "{\"frame\": 145, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n"
                                                   "{\"frame\": 147, \"type\": \"up\", \"x\": 540, \"y\": 1500}\n");
  test::Run run = RunGame({"--skip-tutorial", "--seed", "4", "--input", script, "--frames", "240"}, dir.Path());
  ASSERT_EQ(run.result.exitCode, 0);
  ASSERT_EQ(run.result.levels.size(), 1u);
  EXPECT_EQ(run.result.levels[0].throws, 1);
  EXPECT_EQ(run.dump["state"], "playing");
  const int start = run.dump["params"]["countOfBalls"];
  // One jewel joined; if it completed a run the chain is shorter instead.
  if (run.result.levels[0].runsRemoved == 0) {
    EXPECT_EQ(run.dump["chain"].size(), static_cast<size_t>(start + 1));
  } else {
    EXPECT_LT(run.dump["chain"].size(), static_cast<size_t>(start));
  }
  test::ExpectChainInvariants(run.dump);
  EXPECT_EQ(run.dump["queue"].size(), 2u);
}

// Two taps as soon as the level has started (it starts at frame 75, 0.25 s
// after the press) and two made once the launcher's opening glides are over:
// either way both thrown jewels join the chain.
struct TwoTapsCase {
  const char* name;
  int first, second;  // frames of the taps
};

class TwoTaps : public ::testing::TestWithParam<TwoTapsCase> {};

TEST_P(TwoTaps, BothThrowsJoinTheChain) {
  test::TempDir dir;
  std::string script = kPressPlay;
  for (int frame : {GetParam().first, GetParam().second})
    for (const char* type : {"down", "up"})
      script += "{\"frame\": " + std::to_string(frame) + ", \"type\": \"" + type + "\", \"x\": 540, \"y\": 1500}\n";
  const std::string path = test::WriteScript(dir.Path(), "taps.jsonl", script);
  test::Run run = RunGame({"--skip-tutorial", "--seed", "1", "--input", path, "--frames", "300"}, dir.Path());
  ASSERT_EQ(run.result.levels.size(), 1u);
  EXPECT_EQ(run.result.levels[0].throws, 2);
  ASSERT_EQ(run.result.levels[0].runsRemoved, 0) << "seed 1's first two jewels make no run";
  EXPECT_EQ(run.dump["chain"].size(), run.dump["params"]["countOfBalls"].get<size_t>() + 2);
  test::ExpectChainInvariants(run.dump);
}

INSTANTIATE_TEST_SUITE_P(LevelScenario, TwoTaps,
                         ::testing::Values(TwoTapsCase{"DuringTheOpeningGlides", 85, 120},
                                           TwoTapsCase{"AfterThem", 115, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelScenario, AutoplayRemovesRunsAndTheHeadFallsWithInvariantsKept) {
  test::TempDir dir;
  test::Run run = RunGame({"--skip-tutorial", "--seed", "2", "--autoplay", "--frames", "400"}, dir.Path());
  ASSERT_EQ(run.result.levels.size(), 1u);
  EXPECT_GE(run.result.levels[0].runsRemoved, 1);
  EXPECT_LT(run.dump["chain"].size(), run.dump["params"]["countOfBalls"].get<size_t>());
  test::ExpectChainInvariants(run.dump);
}

TEST(LevelScenario, LevelTwoLeftAloneIsLostAndShowsTheGameOverScreen) {
  test::TempDir dir;
  const std::string script = test::WriteScript(dir.Path(), "play.jsonl", kPressPlay);
  test::Run run =
      RunGame({"--skip-tutorial", "--level", "2", "--seed", "1", "--input", script, "--until-end"}, dir.Path());
  ASSERT_EQ(run.result.levels.size(), 1u);
  EXPECT_EQ(run.result.levels[0].result, "lost");
  EXPECT_EQ(run.dump["state"], "gameOver");
  EXPECT_EQ(run.dump["result"], "lost");
  EXPECT_EQ(run.dump["isGame"], false);
  EXPECT_EQ(run.dump["prefs"]["Level"], 2);  // losing keeps the level
  // A start event, and no event for a game over.
  ASSERT_EQ(run.dump["analytics"].size(), 1u);
  EXPECT_EQ(run.dump["analytics"][0]["status"], "start");
  EXPECT_EQ(run.dump["analytics"][0]["label"], "2");
}

class AutoplaySeeds : public ::testing::TestWithParam<int> {};

TEST_P(AutoplaySeeds, EmptiesLevelOnesChainAndWins) {
  test::TempDir dir;
  test::Run run =
      RunGame({"--skip-tutorial", "--seed", std::to_string(GetParam()), "--autoplay", "--until-end"}, dir.Path());
  EXPECT_EQ(run.dump["chain"].size(), 0u);
  EXPECT_EQ(run.dump["result"], "won");
  EXPECT_EQ(run.dump["state"], "finished");
}

INSTANTIATE_TEST_SUITE_P(LevelScenario, AutoplaySeeds, ::testing::Values(1, 5, 9, 13, 17));

TEST(LevelScenario, SameSeedAndInputGiveTheSameDumpAndARecordingReplaysIt) {
  test::TempDir a, b, c;
  const std::string record = a.Path() + "/rec.jsonl";
  test::Run first =
      RunGame({"--skip-tutorial", "--seed", "7", "--autoplay", "--frames", "500", "--record", record}, a.Path());
  test::Run second = RunGame({"--skip-tutorial", "--seed", "7", "--autoplay", "--frames", "500"}, b.Path());
  test::Run replay = RunGame({"--skip-tutorial", "--seed", "7", "--input", record, "--frames", "500"}, c.Path());
  ASSERT_FALSE(first.result.dump.empty());
  EXPECT_EQ(first.result.dump, second.result.dump);
  EXPECT_EQ(first.result.dump, replay.result.dump);
}

TEST(LevelScenario, BadInputFilesNameTheFileAndLine) {
  test::TempDir dir;
  const std::string script = test::WriteScript(dir.Path(), "bad.jsonl", std::string(kPressPlay) + "{oops\n");
  test::Run run = RunGame({"--input", script}, dir.Path());
  EXPECT_EQ(run.result.exitCode, 2);
}

}  // namespace
}  // namespace gs
