// A player's first runs through the headless runner: the tutorial, winning and
// moving on to the next level, several levels in a row.
#include "scenario_fixture.h"

namespace gs {
namespace {

using test::RunGame;

TEST(ProgressScenario, TutorialStartsWithoutTheMenuAndScriptedTouchesFinishIt) {
  test::TempDir dir;
  // Lesson 0: a tap. Lesson 1: a drag of 60 pixels, then release. Then a plain throw.
  const std::string script = test::WriteScript(dir.Path(), "lessons.jsonl",
                                               "{\"frame\": 30, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n"
                                               "{\"frame\": 31, \"type\": \"up\", \"x\": 540, \"y\": 1500}\n"
                                               "{\"frame\": 60, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n"
                                               "{\"frame\": 61, \"type\": \"move\", \"x\": 600, \"y\": 1500}\n"
                                               "{\"frame\": 62, \"type\": \"up\", \"x\": 600, \"y\": 1500}\n"
                                               "{\"frame\": 100, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n"
                                               "{\"frame\": 101, \"type\": \"up\", \"x\": 540, \"y\": 1500}\n");
  test::Run during = RunGame({"--seed", "3", "--input", script, "--frames", "20"}, dir.Path());
  EXPECT_EQ(during.dump["state"], "tutorial");
  EXPECT_EQ(during.dump["prefs"]["Education"], 0);

  test::TempDir fresh;
  test::Run after = RunGame({"--seed", "3", "--input", script, "--frames", "150"}, fresh.Path());
  EXPECT_EQ(after.dump["prefs"]["Education"], 1);
  EXPECT_EQ(after.dump["cps"], "Ball");
  EXPECT_EQ(after.dump["isGame"], true);
  EXPECT_EQ(after.result.levels.at(0).throws, 3);
}

TEST(ProgressScenario, AutoplayPassesTheTutorialWinsAndContinuesToLevelTwo) {
  test::TempDir dir;
  test::Run run = RunGame({"--seed", "5", "--autoplay", "--levels", "1"}, dir.Path());
  ASSERT_GE(run.result.levels.size(), 1u);
  EXPECT_EQ(run.result.levels[0].result, "won");
  EXPECT_EQ(run.result.levels[0].coins, 1);
  EXPECT_EQ(run.dump["prefs"]["Level"], 2);
  EXPECT_EQ(run.dump["prefs"]["Education"], 1);
  EXPECT_EQ(run.dump["prefs"]["Money"], 1);
  EXPECT_EQ(run.dump["level"], 2);
  EXPECT_EQ(run.dump["state"], "menu");
  EXPECT_EQ(run.dump["levelText"], "Level 2");
  // One start and one completion for level 1, then nothing yet for level 2.
  ASSERT_EQ(run.dump["analytics"].size(), 2u);
  EXPECT_EQ(run.dump["analytics"][1]["status"], "complete");
  EXPECT_EQ(run.dump["analytics"][1]["label"], "1");
}

TEST(ProgressScenario, SeveralLevelsInARowGiveOneSummaryLineEach) {
  test::TempDir dir;
  test::Run run = RunGame({"--seed", "2", "--autoplay", "--levels", "3"}, dir.Path());
  int won = 0;
  for (const auto& l : run.result.levels) {
    won += l.result == "won";
    EXPECT_NE(l.result, "running");
  }
  EXPECT_EQ(won, 3);
  EXPECT_EQ(run.dump["prefs"]["Level"], 4);
  EXPECT_EQ(run.dump["prefs"]["Money"].get<int>(), 3 + 0);  // a coin per chest; keys add more when collected
  size_t lines = 0;
  for (char ch : run.summary) lines += ch == '\n';
  EXPECT_EQ(lines, run.result.levels.size());
}

}  // namespace
}  // namespace gs
