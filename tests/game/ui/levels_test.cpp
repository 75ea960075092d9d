// The levels screen: every level reached so far, a page at a time, the level
// reached marked and each won level with its coins; choosing the level reached
// is play, and an earlier one is replayed without ever lowering "Level": a way
// out of a replay comes back to the menu at the level reached, and a retry
// plays the same level again.
#include <gtest/gtest.h>

#include <string>

#include "game/level/difficulty_curve.h"
#include "game/level/play_stats.h"
#include "game/progress/level_coins.h"
#include "game/runner/screen_state.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/data_files.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

class LevelsTest : public test::GameSceneFixture {
 protected:
  // Stores a won level's coins as an earlier run would have.
  void Won(int level, int coins) {
    prefs().SetFolder(dir.Path());
    level_coins::Record(prefs(), level, coins);
  }
  void OpenLevels() {
    StepSeconds(1.f);
    Press("levelsButton");
    StepSeconds(0.6f);
    ASSERT_EQ(ScreenStateOf(world), ScreenState::kLevels);
  }
  std::string Cell(int i) { return "levelCell" + std::to_string(i); }
  std::string Shown(const std::string& name) { return widget(name).GetComponent<Text>()->text; }
  float FontSize(const std::string& name) { return widget(name).GetComponent<Text>()->fontSize; }
  bool Interactable(const std::string& name) { return widget(name).GetComponent<Button>()->interactable; }
  bool OnMenu() {
    return !controller().isGame && ScreenStateOf(world) == ScreenState::kMenu &&
           widget("playButton").LocalPosition() == ui().playButtonPos;
  }
  // Presses a cell and lets the replay's scene start its level.
  void Choose(int cell) {
    const int scenes = world.ScenesLoaded();
    Press(Cell(cell));
    StepSeconds(0.35f);
    ASSERT_EQ(world.ScenesLoaded(), scenes + 1) << "the replay is a scene of its own";
    StepSeconds(1.1f);  // the game interface has slid in
    throws = 0;
  }
  // The chest opens where the camera stands: its coin is paid, and the
  // finish screen follows.
  void OpenChest() { controller().ReadyToOpenChest(controller().cameraTransform->Position()); }
  int LevelBuilt() { return world.System<PlayStats>().level; }
  int Starts(const std::string& label) {
    int n = 0;
    for (const AnalyticsEvent& e : world.System<Analytics>().Sent())
      n += e.status == ProgressionStatus::Start && e.label == label;
    return n;
  }
};

TEST_F(LevelsTest, OpensOnThePageOfTheLevelReachedWithItMarkedAndTheCoinsOfEachWin) {
  Won(21, 2);
  Won(22, 0);  // its chest hid unopened and no key was caught
  Load({{"Level", 23}, {"Education", 1}});
  OpenLevels();
  EXPECT_EQ(Shown("levelsPageShadow"), "21\u201323");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(widget(Cell(i)).ActiveSelf(), i < 3) << "only the levels reached: " << i;
  EXPECT_EQ(Shown(Cell(0) + "Number"), "21");
  EXPECT_EQ(Shown(Cell(2) + "NumberShadow"), "23");
  const struct {
    int cell;
    bool coin;
    const char* coins;
  } shown[] = {{0, true, "2"}, {1, true, "0"}, {2, false, ""}};
  for (const auto& s : shown) {
    EXPECT_EQ(widget(Cell(s.cell) + "Coin").ActiveSelf(), s.coin) << s.cell;
    EXPECT_EQ(Shown(Cell(s.cell) + "Coins"), s.coins) << s.cell;
  }
  EXPECT_EQ(widget(Cell(2)).GetComponent<Image>()->color, ui().currentLevelFace) << "the level reached is marked";
  EXPECT_EQ(widget(Cell(1)).GetComponent<Image>()->color, ui().levelCellFace);
  EXPECT_TRUE(Interactable("levelsPrev"));
  EXPECT_FALSE(Interactable("levelsNext"));
  // The menu's own controls wait under the open screen.
  for (const char* button : {"playButton", "settingButton", "levelsButton"}) EXPECT_FALSE(Interactable(button));
  EXPECT_EQ(widget("levelText").LocalPosition(), ui().levelTextPos + glm::vec3(0.f, 2000.f, 0.f));

  Press("closeLevelsButton");
  StepSeconds(0.6f);
  EXPECT_EQ(ScreenStateOf(world), ScreenState::kMenu);
  EXPECT_EQ(widget("levelsPanel").LocalPosition(), ui().levelsPanelPos + glm::vec3(0.f, 2000.f, 0.f));
  EXPECT_FALSE(widget("levelsPanel").ActiveSelf()) << "switched off once away";
  EXPECT_EQ(widget("levelsButton").LocalPosition(), ui().levelsButtonPos);
  EXPECT_TRUE(Interactable("playButton"));
  // Opened again as soon as its button is back, before the panel is away: it stays on.
  Press("levelsButton");
  StepSeconds(0.6f);
  Press("closeLevelsButton");
  StepSeconds(0.4f);
  Press("levelsButton");
  StepSeconds(1.f);
  EXPECT_TRUE(widget("levelsPanel").ActiveSelf());
  EXPECT_EQ(ScreenStateOf(world), ScreenState::kLevels);
}

// The arrows turn a page, or go to the first or the last, and stop at the ends.
TEST_F(LevelsTest, PagesTurnAndStopAtBothEnds) {
  Load({{"Level", 45}, {"Education", 1}});
  OpenLevels();
  const struct {
    const char* press;  // nullptr: as opened
    const char* range;
    bool earlier, later;
  } steps[] = {{nullptr, "41\u201345", true, false},      {"levelsPrev", "21\u201340", true, true},
               {"levelsPrev", "1\u201320", false, true},  {"levelsPrev", "1\u201320", false, true},
               {"levelsLast", "41\u201345", true, false}, {"levelsNext", "41\u201345", true, false},
               {"levelsFirst", "1\u201320", false, true}, {"levelsNext", "21\u201340", true, true}};
  for (const auto& s : steps) {
    if (s.press) Press(s.press);
    Step();
    SCOPED_TRACE(s.press ? s.press : "opened");
    EXPECT_EQ(Shown("levelsPage"), s.range);
    EXPECT_EQ(Interactable("levelsFirst"), s.earlier);
    EXPECT_EQ(Interactable("levelsPrev"), s.earlier);
    EXPECT_EQ(Interactable("levelsNext"), s.later);
    EXPECT_EQ(Interactable("levelsLast"), s.later);
    EXPECT_EQ(widget("levelsNextLabel").GetComponent<Text>()->color.a == 1.f, s.later) << "an idle arrow fades";
  }
  EXPECT_EQ(Shown(Cell(19) + "Number"), "40");
}

// A player far up the levels reaches level 1 in one press; long numbers shrink
// to stay inside their cells.
TEST_F(LevelsTest, APlayerAtLevelOneHundredThousandPagesAsEasily) {
  Load({{"Level", 100000}, {"Education", 1}});
  OpenLevels();
  EXPECT_EQ(Shown("levelsPage"), "99981\u2013100000");
  EXPECT_LT(FontSize(Cell(19) + "Number"), ui().levelNumberFont);
  Press("levelsFirst");
  Step();
  EXPECT_EQ(Shown("levelsPage"), "1\u201320");
  EXPECT_FLOAT_EQ(FontSize(Cell(0) + "Number"), ui().levelNumberFont);
}

// The page's range stays between the arrows however long its numbers get:
// estimated with DejaVu Sans Bold's advances (0.695 em a figure, 0.5 em the
// dash), it is no wider than the gap between the previous and next arrows.
class PageRangeTest : public LevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PageRangeTest, FitsBetweenTheArrows) {
  Load({{"Level", GetParam()}, {"Education", 1}});
  OpenLevels();
  UiSystem& screen = world.System<UiSystem>();
  const float gap = screen.WidgetRect(widget("levelsNext")).min.x - screen.WidgetRect(widget("levelsPrev")).max.x;
  for (const char* press : {"levelsLast", "levelsPrev", "levelsFirst"}) {
    Press(press);
    Step();
    const std::string range = Shown("levelsPage");
    const float figures = static_cast<float>(range.size() - std::string("\u2013").size());
    const float width = FontSize("levelsPage") * (0.695f * figures + 0.5f);
    EXPECT_LE(width, gap) << range;
    EXPECT_FLOAT_EQ(FontSize("levelsPage"), FontSize("levelsPageShadow"));
  }
}

INSTANTIATE_TEST_SUITE_P(Reached, PageRangeTest, ::testing::Values(45, 10000, 100000, 2147483647));

TEST_F(LevelsTest, ChoosingTheLevelReachedIsPlay) {
  Load({{"Level", 7}, {"Education", 1}});
  OpenLevels();
  const int scenes = world.ScenesLoaded();
  Press(Cell(6));
  Step();
  EXPECT_EQ(ui().inLevels, false);
  StepSeconds(0.25f);
  EXPECT_TRUE(controller().isGame);
  EXPECT_EQ(world.ScenesLoaded(), scenes) << "the level already built plays";
  EXPECT_EQ(LevelBuilt(), 7);
  EXPECT_EQ(Starts("7"), 1);
  StepSeconds(1.f);
  EXPECT_EQ(widget("levelsPanel").LocalPosition(), ui().levelsPanelPos + glm::vec3(0.f, 2000.f, 0.f));
  EXPECT_EQ(widget("levelText").LocalPosition(), ui().levelTextPlayPos);
}

// An earlier level is replayed in a scene of its own that plays it at once.
// However it ends, "Level" stays the level reached. Its finish and the pause
// menu's way to the menu come back to the menu at the level reached; the
// pause menu's restart and the game-over screen's TRY AGAIN play the same
// earlier level again.
enum class End { Won, Lost, ToMenu, Restart };
struct ReplayCase {
  const char* name;
  End end;
};

class ReplayTest : public LevelsTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, NeverLowersTheLevelReached) {
  Load({{"Level", 9}, {"Money", 4}, {"Education", 1}});
  OpenLevels();
  Press("levelsPrev");  // the first page is already shown: nothing changes
  Step();
  Choose(2);
  ASSERT_TRUE(controller().isGame) << "no menu: the chosen level plays at once";
  EXPECT_EQ(LevelBuilt(), 3);
  EXPECT_EQ(controller().countOfBalls, ComputeLevelParams(3).countOfBalls);
  EXPECT_EQ(Shown("levelText"), "Level 3");
  EXPECT_EQ(Starts("3"), 1);
  EXPECT_EQ(prefs().GetInt("Level"), 9);
  Tap();
  EXPECT_EQ(throws, 1) << "a level like any other";

  const int scenes = world.ScenesLoaded();
  switch (GetParam().end) {
    case End::Won:
      OpenChest();  // the chest's coin, as usual
      StepSeconds(3.1f);
      ASSERT_EQ(ScreenStateOf(world), ScreenState::kFinished);
      EXPECT_EQ(Shown("finishText"), "LEVEL 3 COMPLETE");
      EXPECT_EQ(prefs().GetInt("Money"), 5);
      EXPECT_EQ(level_coins::Paid(prefs(), 3), 1);
      StepSeconds(0.9f);  // the finish screen has slid in
      Press("finishButton");
      break;
    case End::Lost:
      controller().ShowGameOverUI();
      StepSeconds(1.f);
      Press("gameOverButton");
      break;
    case End::ToMenu:
    case End::Restart:
      Press("pauseButton");
      StepSeconds(0.7f);
      Press(GetParam().end == End::ToMenu ? "menuButton" : "restartButton");
      break;
  }
  StepSeconds(1.5f);
  ASSERT_EQ(world.ScenesLoaded(), scenes + 1);
  EXPECT_EQ(prefs().GetInt("Level"), 9);
  if (GetParam().end == End::Restart || GetParam().end == End::Lost) {
    EXPECT_TRUE(controller().isGame);
    EXPECT_EQ(Starts("3"), 2);
    EXPECT_EQ(Starts("9"), 0);
    EXPECT_EQ(LevelBuilt(), 3);
    EXPECT_EQ(Shown("levelText"), "Level 3");
    return;
  }
  EXPECT_TRUE(OnMenu());
  EXPECT_EQ(LevelBuilt(), 9);
  EXPECT_EQ(Shown("levelText"), "Level 9");
  EXPECT_EQ(prefs().GetInt("Money"), GetParam().end == End::Won ? 5 : 4);
  // The menu's play is the level reached again.
  Press("playButton");
  StepSeconds(1.1f);
  EXPECT_EQ(LevelBuilt(), 9);
  EXPECT_EQ(Starts("9"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, ReplayTest,
                         ::testing::Values(ReplayCase{"Won", End::Won}, ReplayCase{"Lost", End::Lost},
                                           ReplayCase{"ToMenu", End::ToMenu}, ReplayCase{"Restart", End::Restart}),
                         [](const auto& info) { return std::string(info.param.name); });

// A win of the level reached records its coins too, and continue moves on.
TEST_F(LevelsTest, AWinOfTheLevelReachedIsRecordedAndMovesOn) {
  Load({{"Level", 4}, {"Money", 1}, {"Education", 1}});
  Play();
  OpenChest();
  StepSeconds(3.1f);
  EXPECT_EQ(level_coins::Paid(prefs(), 4), 1);
  StepSeconds(0.9f);
  Press("finishButton");
  StepSeconds(1.5f);
  EXPECT_EQ(prefs().GetInt("Level"), 5);
  OpenLevels();
  EXPECT_EQ(Shown(Cell(3) + "Coins"), "1");
  EXPECT_EQ(widget(Cell(4)).GetComponent<Image>()->color, ui().currentLevelFace);
}

// The screen opens only from the menu, and its cells act only while it is open.
TEST_F(LevelsTest, OpensOnlyFromTheMenuAndItsCellsActOnlyWhileOpen) {
  Load({{"Level", 6}, {"Education", 1}});
  StepSeconds(1.f);
  Press("settingButton");
  StepSeconds(0.6f);
  Press("levelsButton");  // slid away under the settings
  Step();
  EXPECT_FALSE(ui().inLevels);
  Press("closeSettingsButton");
  StepSeconds(0.6f);
  OpenLevels();
  Press("closeLevelsButton");
  Step(3);
  const int scenes = world.ScenesLoaded();
  Press(Cell(1));  // still on screen, sliding away with its closed screen
  StepSeconds(1.f);
  EXPECT_EQ(world.ScenesLoaded(), scenes);
  EXPECT_FALSE(controller().isGame);
  Play();
  Press("levelsButton");  // slid away with the menu
  Step();
  EXPECT_FALSE(ui().inLevels);
  EXPECT_EQ(test::LogLinesContaining(world, "Press of \"levelsButton\" refused: off screen"), 2u)
      << "under the settings, and during play";
}

}  // namespace
}  // namespace gs
