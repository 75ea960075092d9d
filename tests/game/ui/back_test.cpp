// Escape in the game's own interface, where the pause button stays shown
// beside the pause menu: Escape pauses, and while paused it resumes.
#include <gtest/gtest.h>

#include "game/ui/game_scene_fixture.h"
#include "platform/input/screen_input.h"

namespace gs::test {
namespace {

class EscapeInGameTest : public GameSceneFixture {
 protected:
  EscapeInGameTest() : input_(world, controls_) {}
  void Escape() {
    input_.Escape();
    Step();
  }
  ScreenControls controls_;
  ScreenInput input_;
};

TEST_F(EscapeInGameTest, PausesAndResumes) {
  Load();
  Play();
  Escape();
  EXPECT_FALSE(controller().isGame);
  Escape();  // the pause menu is still sliding in: nothing changes
  EXPECT_FALSE(controller().isGame);
  StepSeconds(0.7f);
  ASSERT_EQ(widget("pauseMenu").LocalPosition(), ui().pauseMenuPos);
  Escape();
  EXPECT_TRUE(controller().isGame) << "resumed";
  StepSeconds(0.5f);
  Escape();
  EXPECT_FALSE(controller().isGame) << "paused again";
}

}  // namespace
}  // namespace gs::test
