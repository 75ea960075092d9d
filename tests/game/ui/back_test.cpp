// The back key and the player's absence in the game's own interface: back
// goes one screen back from wherever the player is (and is the player's to
// leave with on the menu), and leaving the game pauses play at any moment,
// the pause button still sliding in after PLAY included.
#include <gtest/gtest.h>

#include <string>

#include "game/runner/state_dump.h"
#include "game_scene_fixture.h"
#include "platform/input/screen_input.h"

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
  std::string Screen() { return ScreenState(world); }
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
  const char* before;
  bool taken;
  const char* after;  // a second after the back key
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
    ::testing::Values(
        BackCase{"menuLeavesThePage", [](World&) {}, "menu", false, "menu", 7},
        BackCase{"settingsClose", [](World&) { MenuUIScript::Instance->SettingButtonClick(); }, "settings", true,
                 "menu", 7},
        BackCase{"levelsClose", [](World&) { MenuUIScript::Instance->LevelsButtonClick(); }, "levels", true, "menu", 7},
        BackCase{"playPauses", [](World&) { MenuUIScript::Instance->StartGame(); }, "playing", true, "paused", 7},
        BackCase{"pauseMenuResumes",
                 [](World& w) {
                   InPlay(w);
                   ControllerScript::Instance->PauseMode();
                 },
                 "paused", true, "playing", 7},
        BackCase{"chestPhaseStays",
                 [](World& w) {
                   InPlay(w);
                   ControllerScript::Instance->FinishChest();
                 },
                 "chestPhase", true, "chestPhase", 7},
        // An end screen goes on as its button does: to the menu, at the next level or the same.
        BackCase{"finishContinues",
                 [](World& w) {
                   InPlay(w);
                   ControllerScript::Instance->ShowFinishUI();
                 },
                 "finished", true, "menu", 8},
        BackCase{"gameOverRetries",
                 [](World& w) {
                   InPlay(w);
                   ControllerScript::Instance->ShowGameOverUI();
                 },
                 "gameOver", true, "menu", 7}),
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
  EXPECT_EQ(Screen(), "paused");
  EXPECT_TRUE(controller().HasStarted());
  StepSeconds(2.f);
  EXPECT_EQ(Screen(), "paused");
  // Resumed, the level plays on as any other: back pauses it again.
  Press("resumeButton");
  StepSeconds(0.5f);
  EXPECT_EQ(Screen(), "playing");
  EXPECT_TRUE(Back());
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), "paused");
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterPlay, AbsenceTest, ::testing::Values(0.f, 0.2f, 0.4f, 0.6f, 3.f));

// Off play, leaving changes nothing: no screen opens, none closes.
TEST_F(BackTest, AbsenceOffPlayChangesNothing) {
  Load({{"Level", 3}, {"Education", 1}});
  StepSeconds(1.f);
  Leave();
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), "menu");
  ui().SettingButtonClick();
  StepSeconds(1.f);
  Leave();
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), "settings");
  ui().CloseSettingsClick();
  Play();
  controller().FinishChest();
  Leave();
  StepSeconds(1.f);
  EXPECT_EQ(Screen(), "chestPhase");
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
  EXPECT_EQ(Screen(), "playing");
}

}  // namespace
}  // namespace gs::test
