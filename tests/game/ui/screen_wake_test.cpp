// The screen is held on while a level is played, and let go on every other
// screen: paused, the menu, the end screens.
#include "platform/services/screen_wake.h"

#include <gtest/gtest.h>

#include "support/game_scene_fixture.h"

namespace gs::test {
namespace {

class ScreenWakeTest : public GameSceneFixture {
 protected:
  bool On() { return world.System<ScreenWake>().Wanted(); }
};

TEST_F(ScreenWakeTest, HeldOnlyWhileALevelIsPlayed) {
  Load();
  StepSeconds(1.f);
  EXPECT_FALSE(On()) << "the menu";
  Play();
  EXPECT_TRUE(On()) << "playing";
  controller().PauseMode();
  Step();
  EXPECT_FALSE(On()) << "paused";
  controller().UnpauseMode();
  Step();
  EXPECT_TRUE(On()) << "resumed";
  controller().ShowGameOverUI();
  Step();
  EXPECT_FALSE(On()) << "game over";
}

TEST_F(ScreenWakeTest, LetGoOnTheFinishScreen) {
  Load();
  Play();
  controller().ShowFinishUI();
  Step();
  EXPECT_FALSE(On());
}

}  // namespace
}  // namespace gs::test
