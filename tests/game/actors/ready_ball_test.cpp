// The ready ball is the prominent one at the launcher: ringed, and drawn
// bigger on screen than the ball waiting behind it, which grows to full size
// as it takes the ready spot; no ball leaves the queue smaller than it is.
#include <gtest/gtest.h>

#include "game/actors/ready_ball_script.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/game_scene_fixture.h"

namespace gs::test {
namespace {

class ReadyBallTest : public GameSceneFixture {
 protected:
  GameObject& Queued(size_t i) { return *controller().thrownBallsList.at(i); }
  // How big a ball looks: its drawn size over its distance from the view.
  float OnScreen(const GameObject& ball) {
    GameObject* view = world.Find("View");
    EXPECT_NE(view, nullptr);
    return ReadyBallScript::DrawnScale(ball) / glm::length(ball.Position() - view->Position());
  }
  SpriteRenderer& Ring() { return *widget("ReadyRing").GetComponent<SpriteRenderer>(); }
};

TEST_F(ReadyBallTest, TheReadyBallIsRingedAndLooksBiggerThanTheWaitingOne) {
  Load();
  Step();
  EXPECT_FALSE(Ring().Enabled()) << "a ring with no ball in the menu";
  Play();
  StepSeconds(0.7f);  // both balls have reached their spots
  ASSERT_EQ(controller().thrownBallsList.size(), 2u);
  EXPECT_TRUE(Ring().Enabled());
  EXPECT_LT(glm::length(widget("ReadyRing").Position() - Queued(0).Position()), 1e-4f);
  EXPECT_FLOAT_EQ(ReadyBallScript::DrawnScale(Queued(0)), 1.f);
  EXPECT_GT(OnScreen(Queued(0)), OnScreen(Queued(1)) * 1.2f);
}

TEST_F(ReadyBallTest, AThrownBallFliesAtFullSizeAndTheNextGrowsIntoTheReadySpot) {
  Load();
  Play();
  StepSeconds(0.7f);
  const ObjectRef thrown = controller().thrownBallsList[0];
  const ObjectRef next = controller().thrownBallsList[1];
  ASSERT_LT(ReadyBallScript::DrawnScale(*next), 1.f);
  controller().ThrowJewel();
  Step();
  ASSERT_TRUE(thrown);
  EXPECT_FLOAT_EQ(ReadyBallScript::DrawnScale(*thrown), 1.f);
  EXPECT_LT(ReadyBallScript::DrawnScale(*next), 1.f) << "it grows as it moves up, not at once";
  StepSeconds(ReadyBallScript::kGrowTime);
  EXPECT_FLOAT_EQ(ReadyBallScript::DrawnScale(*next), 1.f);
  EXPECT_FLOAT_EQ(ReadyBallScript::DrawnScale(Queued(1)), ReadyBallScript::kWaitingScale);
}

}  // namespace
}  // namespace gs::test
