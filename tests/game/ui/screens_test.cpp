// The interface's screens and the level flow through them: widgets slide
// between home and hidden positions, play starts the level a quarter second
// later, and every way out of a level loads a fresh scene with the right level.
#include <gtest/gtest.h>

#include <string>

#include "game/progress/stored_level.h"
#include "game/scene/tuning_reader.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

using test::GameSceneFixture;

std::string Label(GameObject& obj) { return obj.GetComponent<Text>()->text; }
std::string Shadow(GameObject& obj) { return obj.GetChild(0)->GetComponent<Text>()->text; }

struct MovingWidget {
  const char* name;
  glm::vec3 MenuUIScript::*home;
  float hiddenDy;      // hidden position relative to home
  bool homeAfterMenu;  // slid home by the menu at scene start
};

const MovingWidget kMoving[] = {
    {"settingButton", &MenuUIScript::settingButtonPos, 2000.f, true},
    {"playButton", &MenuUIScript::playButtonPos, -2000.f, true},
    {"levelText", &MenuUIScript::levelTextPos, 2000.f, true},
    {"moneyPanel", &MenuUIScript::moneyPanelPos, 2000.f, true},
    {"pauseButton", &MenuUIScript::pauseButtonPos, 2000.f, false},
    {"progressBar", &MenuUIScript::progressBarPos, 2000.f, false},
    {"pauseMenu", &MenuUIScript::pauseMenuPos, 2000.f, false},
    {"settingPanel", &MenuUIScript::settingPanelPos, 2000.f, false},
    {"finishText", &MenuUIScript::finishTextPos, 2000.f, false},
    {"finishButton", &MenuUIScript::finishButtonPos, -2000.f, false},
    {"gameOverButton", &MenuUIScript::gameOverButtonPos, -2000.f, false},
    {"levelsButton", &MenuUIScript::levelsButtonPos, -2000.f, true},
    {"levelsPanel", &MenuUIScript::levelsPanelPos, 2000.f, false},
};

class ScreensTest : public GameSceneFixture {
 protected:
  glm::vec3 Home(const MovingWidget& w) { return ui().*(w.home); }
  glm::vec3 Hidden(const MovingWidget& w) { return Home(w) + glm::vec3(0.f, w.hiddenDy, 0.f); }
  glm::vec3 Pos(const char* name) { return widget(name).LocalPosition(); }
  bool AtHome(const char* name) {
    for (const auto& w : kMoving)
      if (std::string(w.name) == name) return Pos(name) == Home(w);
    return false;
  }
  // Presses `button` and checks that the scene is loaded anew exactly
  // `frames` frames after the press's own frame.
  void ExpectReloadAfter(const char* button, int frames) {
    const int scenes = world.ScenesLoaded();
    Press(button);
    Step();
    for (int i = 0; i < frames; ++i, Step()) ASSERT_EQ(world.ScenesLoaded(), scenes) << button << ": too early";
    EXPECT_EQ(world.ScenesLoaded(), scenes + 1) << button;
  }
  bool AtHidden(const char* name) {
    for (const auto& w : kMoving)
      if (std::string(w.name) == name) return Pos(name) == Hidden(w);
    return false;
  }
  // The level label leaves the end screens from its place in the top bar.
  bool LabelHiddenFromPlay() { return Pos("levelText") == ui().levelTextPlayPos + glm::vec3(0.f, 2000.f, 0.f); }
  float FontSize(const char* name) { return widget(name).GetComponent<Text>()->fontSize; }
};

TEST_F(ScreensTest, SceneStartHidesEveryMovingWidgetThenTheMenuSlidesHomeWithinASecond) {
  Load();
  for (const auto& w : kMoving) {
    // Home positions are the layout's, all of them on screen.
    EXPECT_LT(std::abs(Home(w).y), 960.f) << w.name;
    // The menu's slides home have taken their first, tiny step already.
    EXPECT_LT(glm::length(Pos(w.name) - Hidden(w)), 1.f) << w.name;
    if (!w.homeAfterMenu) {
      EXPECT_EQ(Pos(w.name), Hidden(w)) << w.name;
    }
  }
  StepSeconds(1.f);
  for (const auto& w : kMoving) EXPECT_EQ(Pos(w.name), w.homeAfterMenu ? Home(w) : Hidden(w)) << w.name;
  EXPECT_FALSE(widget("playPanel").ActiveSelf());
  EXPECT_FALSE(widget("finishPanel").ActiveSelf());
  EXPECT_FALSE(widget("gameOverPanel").ActiveSelf());
  EXPECT_EQ(ui().cps, ControlPanelState::Ball);
  EXPECT_TRUE(ui().isMovementEnabled);
  EXPECT_FLOAT_EQ(ui().maxWidth, 270.f);
}

TEST_F(ScreensTest, FirstRunCreatesTheKeysAndShowsLevelOneAndNoCoins) {
  Load({});
  EXPECT_EQ(prefs().GetInt("ColorMarks", -1), 0);
  EXPECT_EQ(prefs().GetInt("Level", -1), 1);
  EXPECT_EQ(prefs().GetInt("Music", -1), 1);
  EXPECT_EQ(prefs().GetInt("Vibrate", -1), 1);
  EXPECT_EQ(prefs().GetInt("Education", -1), 0);
  EXPECT_EQ(prefs().GetInt("Money", -1), 0);
  // The bar's width as laid out (the level's build has since started emptying it).
  const TuningReader layout(AssetsDir() + "/tuning/interface.json");
  EXPECT_FLOAT_EQ(prefs().GetFloat("ProgressWidth"), layout.Section("progressRect").Floats("size", 2)[0]);
  EXPECT_EQ(Label(widget("levelText")), "Level 1");
  EXPECT_EQ(Shadow(widget("levelText")), "Level 1");
  EXPECT_EQ(Label(widget("moneyText")), "0");
  EXPECT_EQ(Shadow(widget("moneyText")), "0");
}

TEST_F(ScreensTest, LaterRunsKeepStoredValuesAndDoNotMeasureTheBarAgain) {
  prefs().SetFolder(dir.Path());
  prefs().SetFloat("ProgressWidth", 420.f);
  Load({{"Level", 12}, {"Money", 7}, {"Music", 0}, {"Vibrate", 0}, {"Education", 1}});
  EXPECT_EQ(prefs().GetInt("Level"), 12);
  EXPECT_EQ(prefs().GetInt("Money"), 7);
  EXPECT_EQ(prefs().GetInt("Music"), 0);
  EXPECT_EQ(prefs().GetInt("Vibrate"), 0);
  EXPECT_FLOAT_EQ(prefs().GetFloat("ProgressWidth"), 420.f);
  EXPECT_EQ(Label(widget("levelText")), "Level 12");
  EXPECT_EQ(Shadow(widget("moneyText")), "7");
}

TEST_F(ScreensTest, PlaySlidesTheMenuOutTheGameInAndStartsTheLevelAQuarterSecondLater) {
  Load();
  StepSeconds(1.f);
  Press("playButton");
  Step();  // the press lands in this frame
  EXPECT_TRUE(widget("playPanel").ActiveSelf());
  EXPECT_FALSE(controller().isGame);
  Step(14);
  EXPECT_FALSE(controller().isGame) << "still within 0.25 s of the press";
  Step();
  EXPECT_TRUE(controller().isGame);
  EXPECT_EQ(controller().thrownBallsList.size(), 2u);
  StepSeconds(1.f);
  EXPECT_TRUE(AtHidden("settingButton"));
  EXPECT_TRUE(AtHidden("playButton"));
  EXPECT_TRUE(AtHidden("levelsButton"));
  EXPECT_TRUE(AtHome("pauseButton"));
  EXPECT_TRUE(AtHome("progressBar"));
  EXPECT_EQ(Pos("levelText"), ui().levelTextPlayPos) << "the level label has stepped aside into the top bar";
  EXPECT_TRUE(AtHome("moneyPanel"));
}

// On the menu the level label stands large over the helix; once a level
// begins (by play or by the tutorial) it slides up into the top bar and shrinks
// there, clear of the helix's top turn, stays through a pause, and a new
// scene's menu shows it large again.
TEST_F(ScreensTest, TheLevelLabelStepsAsideIntoTheTopBarDuringPlay) {
  Load({{"Level", 12}, {"Education", 1}});
  StepSeconds(1.f);
  UiSystem& screen = world.System<UiSystem>();
  const CanvasRect onMenu = screen.WidgetRect(widget("levelText"));
  const float menuFont = FontSize("levelText");
  ASSERT_TRUE(AtHome("levelText"));
  Play();
  const CanvasRect inPlay = screen.WidgetRect(widget("levelText"));
  EXPECT_GT(inPlay.min.y, screen.WidgetRect(widget("progressBar")).max.y) << "above the progress bar";
  EXPECT_GT(inPlay.min.y, onMenu.max.y) << "clear of where it covered the helix";
  EXPECT_LT(inPlay.Size().x, onMenu.Size().x);
  for (const char* label : {"levelText", "levelTextShadow"})
    EXPECT_FLOAT_EQ(FontSize(label), menuFont * ui().levelTextPlayScale) << label;
  EXPECT_EQ(Label(widget("levelText")), "Level 12") << "still readable: the same words";
  Press("pauseButton");
  StepSeconds(0.7f);
  EXPECT_EQ(Pos("levelText"), ui().levelTextPlayPos) << "in the top bar on the pause screen too";
  Press("menuButton");
  StepSeconds(1.5f);
  EXPECT_TRUE(AtHome("levelText"));
  EXPECT_FLOAT_EQ(FontSize("levelText"), menuFont);
}

TEST_F(ScreensTest, TheLevelLabelStepsAsideInTheTutorialToo) {
  Load({});
  StepSeconds(1.1f);
  ASSERT_EQ(ui().cps, ControlPanelState::Education);
  EXPECT_EQ(Pos("levelText"), ui().levelTextPlayPos);
}

TEST_F(ScreensTest, ThrowsBeforeTheLevelStartsAreRefused) {
  Load();
  StepSeconds(1.f);
  Press("playButton");
  Step();
  Tap();
  EXPECT_TRUE(controller().thrownBallsList.empty());
}

TEST_F(ScreensTest, PauseAndResumeSwapThePauseMenuAndTheGameInterface) {
  Load();
  Play();
  Press("pauseButton");
  StepSeconds(0.7f);
  EXPECT_FALSE(controller().isGame);
  EXPECT_TRUE(AtHome("pauseMenu"));
  EXPECT_FALSE(widget("playPanel").ActiveSelf());
  StepSeconds(0.5f);
  EXPECT_TRUE(AtHidden("progressBar"));
  EXPECT_TRUE(AtHome("pauseButton")) << "the pause button stays on the pause screen";
  Press("resumeButton");
  StepSeconds(1.f);
  EXPECT_TRUE(controller().isGame);
  EXPECT_TRUE(AtHidden("pauseMenu"));
  EXPECT_TRUE(AtHome("progressBar"));
  EXPECT_TRUE(widget("playPanel").ActiveSelf());
}

// The chest phase takes the pause button away (it slides out over 1 s, and is
// on screen for the first fraction of that). A tap on it as it leaves pauses
// nothing, and a pause that comes in the chest phase some other way brings it
// back neither on resume nor on the finish screen.
enum class ChestPause { TapAsItLeaves, PauseAndResume };

struct ChestPauseCase {
  const char* name;
  ChestPause way;
};

class PauseAsTheChestArrives : public ScreensTest, public ::testing::WithParamInterface<ChestPauseCase> {};

TEST_P(PauseAsTheChestArrives, ThePauseButtonStaysAway) {
  Load();
  Play();
  UiSystem& screen = world.System<UiSystem>();
  const glm::vec2 at = screen.WidgetScreenRect(widget("pauseButton")).Center();
  controller().FinishChest();
  Step(2);
  if (GetParam().way == ChestPause::TapAsItLeaves) {
    const CanvasRect leaving = screen.WidgetScreenRect(widget("pauseButton"));
    ASSERT_TRUE(at.y > leaving.min.y && at.y < leaving.max.y) << "still on screen under the finger";
    Down(at.x, at.y);
    Step();
    Up(at.x, at.y);
    Step();
    EXPECT_TRUE(controller().isGame) << "no pause";
    EXPECT_TRUE(AtHidden("pauseMenu"));
  } else {
    controller().PauseMode();
    StepSeconds(0.7f);
    controller().UnpauseMode();
  }
  StepSeconds(1.5f);
  EXPECT_TRUE(controller().isGame);
  EXPECT_TRUE(AtHidden("pauseButton"));
  controller().ReadyToOpenChest(glm::vec3(0.f, 10.f, 0.f));
  controller().ShowFinishUI();
  StepSeconds(1.f);
  EXPECT_TRUE(AtHidden("pauseButton")) << "the finish screen shows no pause button";
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseAsTheChestArrives,
                         ::testing::Values(ChestPauseCase{"TapAsItLeaves", ChestPause::TapAsItLeaves},
                                           ChestPauseCase{"PauseAndResume", ChestPause::PauseAndResume}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, GameOverShowsItsScreenAndItsButtonReloadsTheSameLevel) {
  Load({{"Level", 5}, {"Education", 1}});
  Play();
  controller().ShowGameOverUI();
  EXPECT_TRUE(widget("gameOverPanel").ActiveSelf());
  EXPECT_FALSE(widget("playPanel").ActiveSelf());
  StepSeconds(1.f);
  EXPECT_TRUE(AtHome("gameOverButton"));
  EXPECT_TRUE(LabelHiddenFromPlay());
  EXPECT_TRUE(AtHome("pauseButton"));
  EXPECT_EQ(ui().cps, ControlPanelState::Pause);
  ExpectReloadAfter("gameOverButton", 18);  // 0.3 s
  EXPECT_EQ(prefs().GetInt("Level"), 5);
  EXPECT_EQ(Label(widget("levelText")), "Level 5");
  EXPECT_FALSE(controller().isGame);
}

TEST_F(ScreensTest, GoToMenuSlidesThePauseMenuAwayThenOpensTheMenuOnTheSameLevel) {
  Load({{"Level", 9}, {"Education", 1}});
  Play();
  Press("pauseButton");
  StepSeconds(0.7f);
  ExpectReloadAfter("menuButton", 24);  // 0.4 s
  EXPECT_EQ(prefs().GetInt("Level"), 9);
  EXPECT_EQ(Label(widget("levelText")), "Level 9");
  StepSeconds(1.f);
  EXPECT_TRUE(AtHome("playButton"));
  EXPECT_FALSE(controller().isGame);
}

TEST_F(ScreensTest, RestartLoadsTheSceneInThePressItself) {
  Load();
  Play();
  Press("pauseButton");
  StepSeconds(0.7f);
  ExpectReloadAfter("restartButton", 0);
  EXPECT_EQ(prefs().GetInt("Level"), 1);
  EXPECT_FALSE(controller().isGame);
}

TEST_F(ScreensTest, FinishTitleNamesTheLevelPlayedAndContinueMovesOnByOne) {
  Load({{"Level", 12}, {"Money", 3}, {"Education", 1}});
  Play();
  prefs().SetInt("Money", 4);
  ui().ShowFinishUI();
  EXPECT_TRUE(widget("finishPanel").ActiveSelf());
  EXPECT_EQ(Label(widget("finishText")), "LEVEL 12 COMPLETE");
  EXPECT_EQ(Shadow(widget("finishText")), "LEVEL 12 COMPLETE");
  EXPECT_EQ(Label(widget("moneyText")), "4");
  StepSeconds(0.8f);
  EXPECT_TRUE(AtHome("finishText"));
  EXPECT_TRUE(AtHome("finishButton"));
  EXPECT_TRUE(LabelHiddenFromPlay());
  EXPECT_TRUE(AtHidden("pauseMenu"));
  // A second finish (a tap skipped ahead of the delayed one) looks the same.
  ui().ShowFinishUI();
  StepSeconds(1.f);
  EXPECT_TRUE(AtHome("finishText"));
  EXPECT_EQ(Label(widget("finishText")), "LEVEL 12 COMPLETE");

  ExpectReloadAfter("finishButton", 18);  // 0.3 s
  EXPECT_EQ(prefs().GetInt("Level"), 13);
  EXPECT_EQ(Label(widget("levelText")), "Level 13");
}

TEST_F(ScreensTest, LeavingOnTheFinishScreenWithoutContinuingReplaysTheLevel) {
  Load({{"Level", 4}, {"Education", 1}});
  Play();
  ui().ShowFinishUI();
  StepSeconds(1.f);
  EXPECT_EQ(prefs().GetInt("Level"), 4);
}

// A control still under the finger while it slides away is pressed a second
// time by a quick double tap: starting the level and leaving the scene happen
// once all the same.
TEST_F(ScreensTest, ADoubleTapOnPlayStartsTheLevelOnce) {
  Load();
  StepSeconds(1.f);
  const glm::vec2 at =
      world.System<UiSystem>().CanvasToScreen(world.System<UiSystem>().WidgetRect(widget("playButton")).Center());
  for (int tap = 0; tap < 2; ++tap) {
    Down(at.x, at.y);
    Step();
    Up(at.x, at.y);
    Step(5);
  }
  StepSeconds(1.f);
  int starts = 0;
  for (const AnalyticsEvent& e : world.System<Analytics>().Sent())
    if (e.status == ProgressionStatus::Start) ++starts;
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(controller().thrownBallsList.size(), 2u);
}

enum class Screen { Finish, GameOver, Pause };

struct LeaveCase {
  const char* button;
  Screen from;
  int levelAfter;  // the level is 7 before
};

class LeaveOnceTest : public ScreensTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveOnceTest, ASecondPressOfAWayOutChangesNothing) {
  const LeaveCase& c = GetParam();
  Load({{"Level", 7}, {"Education", 1}});
  Play();
  if (c.from == Screen::Finish) ui().ShowFinishUI();
  if (c.from == Screen::GameOver) controller().ShowGameOverUI();
  if (c.from == Screen::Pause) Press("pauseButton");
  StepSeconds(1.f);
  const int scenes = world.ScenesLoaded();
  Press(c.button);
  Step();
  Press(c.button);  // the button is still on screen, sliding away
  StepSeconds(1.f);
  EXPECT_EQ(world.ScenesLoaded(), scenes + 1);
  EXPECT_EQ(prefs().GetInt("Level"), c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveOnceTest,
                         ::testing::Values(LeaveCase{"finishButton", Screen::Finish, 8},
                                           LeaveCase{"gameOverButton", Screen::GameOver, 7},
                                           LeaveCase{"menuButton", Screen::Pause, 7},
                                           LeaveCase{"restartButton", Screen::Pause, 7}),
                         [](const auto& info) { return std::string(info.param.button); });

// The menu's settings button and the settings switches stay under the finger
// while they slide away: the settings screen opens only from the menu, and the
// switches act only while it is open.
TEST_F(ScreensTest, SettingsActOnlyFromTheMenuAndWhileOpen) {
  Load();
  StepSeconds(1.f);
  Press("settingButton");
  StepSeconds(0.6f);
  ASSERT_TRUE(ui().inSettings);
  Press("closeSettingsButton");
  Step(3);
  Press("soundSwitch");
  Step();
  EXPECT_EQ(prefs().GetInt("Music"), 1) << "a switch sliding away with its closed screen";
  StepSeconds(1.f);
  Press("playButton");
  Step(3);
  Press("settingButton");
  Step();
  EXPECT_FALSE(ui().inSettings) << "the settings button sliding away as play starts";
}

// Named presses in input scripts act exactly when a tap at the widget's centre
// would; otherwise a log line names the widget and the press does nothing.
TEST_F(ScreensTest, NamedPressesMeetWhatAFingerWould) {
  Load({{"Level", 3}, {"Education", 1}});
  Press("playButton");  // still sliding in from below the screen
  Step();
  EXPECT_TRUE(world.GetLog().Contains("Press of \"playButton\" refused: off screen"));
  Play();
  Press("settingButton");  // slid off screen when play started
  Step();
  EXPECT_TRUE(world.GetLog().Contains("Press of \"settingButton\" refused: off screen"));
  EXPECT_FALSE(ui().inSettings);
  controller().ShowGameOverUI();
  StepSeconds(1.f);
  ASSERT_TRUE(AtHome("pauseButton")) << "left where it stands, under the game-over screen";
  Press("pauseButton");
  Step();
  EXPECT_TRUE(world.GetLog().Contains("Press of \"pauseButton\" refused: covered"));
  StepSeconds(1.f);
  EXPECT_TRUE(AtHidden("pauseMenu"));
}

// The stored level is read through one accessor: a damaged or hand-edited
// value below 1 plays level 1, and moving on from the largest level stays.
struct StoredLevelCase {
  int stored;
  int read;
  int afterContinue;
};

class StoredLevelTest : public ::testing::TestWithParam<StoredLevelCase> {};

TEST_P(StoredLevelTest, ReadsBelowOneAsOneAndNeverOverflows) {
  test::TempDir dir;
  test::TestWorld world;
  Prefs& prefs = world.System<Prefs>();
  prefs.SetFolder(dir.Path());
  prefs.SetInt("Level", GetParam().stored);
  EXPECT_EQ(ReadStoredLevel(prefs), GetParam().read);
  EXPECT_EQ(StoreNextLevel(prefs), GetParam().afterContinue);
  EXPECT_EQ(prefs.GetInt("Level"), GetParam().afterContinue);
}

INSTANTIATE_TEST_SUITE_P(Level, StoredLevelTest,
                         ::testing::Values(StoredLevelCase{1, 1, 2}, StoredLevelCase{12, 12, 13},
                                           StoredLevelCase{0, 1, 2}, StoredLevelCase{-5, 1, 2},
                                           StoredLevelCase{2147483647, 2147483647, 2147483647}));

TEST_F(ScreensTest, ASecondInterfaceWarnsAndLeavesTheFirstRegistered) {
  Load();
  MenuUIScript* first = MenuUIScript::Instance;
  GameObject* extra = world.CreateObject("Extra");
  extra->SetActive(false);  // no scene start: it has no widgets
  MenuUIScript copy;
  extra->AddComponent<MenuUIScript>(copy);
  EXPECT_EQ(MenuUIScript::Instance, first);
  EXPECT_TRUE(world.GetLog().Contains("Warning: multiple Extra (MenuUIScript) in scene!"));
  world.Destroy(extra);
  Step();
  EXPECT_EQ(MenuUIScript::Instance, first);
}

}  // namespace
}  // namespace gs
