// The back key and the player's absence in the game's own interface: back
// goes one screen back from wherever the player is (and is the player's to
// leave with on the menu), and leaving the game pauses play at any moment,
// the pause button still sliding in after PLAY included.
#include <gtest/gtest.h>

#include <string>

#include "game/runner/screen_state.h"
#include "platform/input/screen_input.h"
#include "support/game_scene_fixture.h"

namespace gs::test {
namespace {

class BackTest : public GameSceneFixture {
 protected:
  BackTest() : input_(world, controls_) {
    world.System<InputSystem>().SetBackAnswered([this](const TouchEvent&, bool taken) { answers_.push_back(taken); });
  }
  // The back key, answered within its frame.
  bool Back() {
    answers_.clear();
    input_.Escape();
    Step();
    EXPECT_EQ(answers_.size(), 1u);
    return !answers_.empty() && answers_.back();
  }
  void Leave() {
    input_.FocusGained();
    input_.FocusLost();
  }
  ScreenState Screen() { return ScreenStateOf(world); }
  ScreenControls controls_;
  ScreenInput input_;
  std::vector<bool> answers_;
};

// Play pressed, and a second of the level played.
void InPlay(World& w) {
  MenuUIScript::Instance->StartGame();
  w.StepFrames(60);
}

struct BackCase {
  const char* name;
  void (*reach)(World&);  // from the menu at level 7, slid in
  ScreenState before;
  bool taken;
  ScreenState after;  // a second after the back key
  int levelAfter;
};

class BackScreensTest : public BackTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackScreensTest, GoesOneScreenBack) {
  const BackCase& c = GetParam();
  Load({{"Level", 7}, {"Education", 1}});
  StepSeconds(1.f);
  c.reach(world);
  StepSeconds(1.f);
  ASSERT_EQ(Screen(), c.before);
  EXPECT_EQ(Back(), c.taken);
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), c.after);
  EXPECT_EQ(prefs().GetInt("Level"), c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackScreensTest,
    ::testing::Values(BackCase{"menuLeavesThePage", [](World&) {}, ScreenState::kMenu, false, ScreenState::kMenu, 7},
                      BackCase{"settingsClose", [](World&) { MenuUIScript::Instance->SettingButtonClick(); },
                               ScreenState::kSettings, true, ScreenState::kMenu, 7},
                      BackCase{"levelsClose", [](World&) { MenuUIScript::Instance->LevelsButtonClick(); },
                               ScreenState::kLevels, true, ScreenState::kMenu, 7},
                      BackCase{"playPauses", [](World&) { MenuUIScript::Instance->StartGame(); }, ScreenState::kPlaying,
                               true, ScreenState::kPaused, 7},
                      BackCase{"pauseMenuResumes",
                               [](World& w) {
                                 InPlay(w);
                                 ControllerScript::Instance->PauseMode();
                               },
                               ScreenState::kPaused, true, ScreenState::kPlaying, 7},
                      BackCase{"chestPhaseStays",
                               [](World& w) {
                                 InPlay(w);
                                 ControllerScript::Instance->FinishChest();
                               },
                               ScreenState::kChestPhase, true, ScreenState::kChestPhase, 7},
                      // An end screen goes on as its button does: to the menu, at the next level or the same.
                      BackCase{"finishContinues",
                               [](World& w) {
                                 InPlay(w);
                                 ControllerScript::Instance->ShowFinishUI();
                               },
                               ScreenState::kFinished, true, ScreenState::kMenu, 8},
                      BackCase{"gameOverRetries",
                               [](World& w) {
                                 InPlay(w);
                                 ControllerScript::Instance->ShowGameOverUI();
                               },
                               ScreenState::kGameOver, true, ScreenState::kMenu, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// The pause menu comes and goes with every back key, even while it is still
// sliding: the player's second back is never lost.
TEST_F(BackTest, BackAgainAndAgainPausesAndResumes) {
  Load();
  Play();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Back());
    EXPECT_EQ(controller().isGame, i % 2 == 1) << "back number " << i + 1;
    StepSeconds(0.2f);
  }
}

// Leaving the game at any moment after PLAY: before the level starts (it
// starts 0.25 s after the press), while the pause button slides in (1 s),
// or well into play. The game is paused when the player comes back, and
// stays so.
class AbsenceTest : public BackTest, public ::testing::WithParamInterface<float> {};

TEST_P(AbsenceTest, PausesPlayWhateverTheWidgetsAreDoing) {
  Load();
  StepSeconds(1.f);
  Press("playButton");
  StepSeconds(GetParam());
  Leave();
  StepSeconds(1.5f);
  EXPECT_EQ(Screen(), ScreenState::kPaused);
  EXPECT_TRUE(controller().HasStarted());
  StepSeconds(2.f);
  EXPECT_EQ(Screen(), ScreenState::kPaused);
  // Resumed, the level plays on as any other: back pauses it again.
  Press("resumeButton");
  StepSeconds(0.5f);
  EXPECT_EQ(Screen(), ScreenState::kPlaying);
  EXPECT_TRUE(Back());
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), ScreenState::kPaused);
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterPlay, AbsenceTest, ::testing::Values(0.f, 0.2f, 0.4f, 0.6f, 3.f));

// Off play, leaving changes nothing: no screen opens, none closes.
TEST_F(BackTest, AbsenceOffPlayChangesNothing) {
  Load({{"Level", 3}, {"Education", 1}});
  StepSeconds(1.f);
  Leave();
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), ScreenState::kMenu);
  ui().SettingButtonClick();
  StepSeconds(1.f);
  Leave();
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), ScreenState::kSettings);
  ui().CloseSettingsClick();
  Play();
  controller().FinishChest();
  Leave();
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), ScreenState::kChestPhase);
  EXPECT_TRUE(controller().isGame);
}

// Back twice before the level has begun: the pause asked for is withdrawn.
TEST_F(BackTest, BackTwiceBeforeTheLevelStartsLeavesItRunning) {
  Load();
  StepSeconds(1.f);
  Press("playButton");
  Step();
  EXPECT_TRUE(Back());
  EXPECT_TRUE(Back());
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), ScreenState::kPlaying);
}

}  // namespace
}  // namespace gs::test
