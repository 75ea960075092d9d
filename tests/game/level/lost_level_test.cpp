// A lost level stays lost. After game over, balls still in flight and a beam
// that was firing can still empty the chain, knock on the chest or reach the
// destroyer volume: none of it places a chest, opens one for a coin, sends a
// completion event or shows the finish.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/destroyer_script.h"
#include "game/actors/laser_script.h"
#include "game/actors/thrown_jewel_script.h"
#include "game/level/bonus_fixture.h"
#include "game/level/play_stats.h"

namespace gs {
namespace {

enum class After {
  LastRun,          // a ball in flight completes the run that empties the chain
  LastPickup,       // a ball in flight takes the last entry, a pickup
  BeamOnLastJewel,  // the beam destroys the last jewel
  KnocksOnChest,    // the chest phase had begun: three knocks on the chest
  BallAtDestroyer,  // the chest phase had begun: a ball passes the chest
};

struct LostCase {
  const char* name;
  After after;
};

class LostLevel : public test::BonusFixture, public ::testing::WithParamInterface<LostCase> {
 protected:
  void Strike(int index, int colour) {
    Thrown(colour)->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*Chain()[static_cast<size_t>(index)].ball);
  }
};

TEST_P(LostLevel, NothingFinishesItAfterGameOver) {
  const After after = GetParam().after;
  LoadBonusLevel();
  const bool chestFirst = after == After::KnocksOnChest || after == After::BallAtDestroyer;
  if (after == After::LastPickup) {
    MakeChain({-1}, kPointerBonus);
  } else {
    MakeChain({1, 1});
  }
  control->StartLevel();
  world.Step();
  if (chestFirst) {
    control->DeleteLineOfBalls(0, 1);
    ASSERT_TRUE(spawn->chest);
    StepSeconds(1.1f);  // past the chest's first second: the destroyer would hide it
  }
  control->ShowGameOverUI();
  const ObjectRef chest = spawn->chest;

  switch (after) {
    case After::LastRun:
      Strike(1, 1);
      break;
    case After::LastPickup:
      Strike(0, 0);
      break;
    case After::BeamOnLastJewel:
      control->LaserDestroyBall(1);
      control->LaserDestroyBall(0);
      break;
    case After::KnocksOnChest:
      for (int knock = 0; knock < 3; ++knock) spawn->OpenChest();
      break;
    case After::BallAtDestroyer:
      world.Instantiate(*spawn->destroyerPrefab)->GetComponent<DestroyerScript>()->OnTriggerEnter(*Thrown(0));
      break;
  }
  StepSeconds(4.f);  // past any delayed finish

  if (!chestFirst) {
    EXPECT_TRUE(Chain().empty());
    EXPECT_FALSE(spawn->chest) << "no chest phase";
  }
  EXPECT_EQ(spawn->chest, chest);
  EXPECT_EQ(spawn->openChestCounter, 0) << "no knock counts";
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(CompleteEvents(), 0);
  EXPECT_FALSE(world.System<PlayStats>().finished);
  EXPECT_TRUE(world.System<PlayStats>().gameOver);
}

INSTANTIATE_TEST_SUITE_P(Ways, LostLevel,
                         ::testing::Values(LostCase{"LastRun", After::LastRun},
                                           LostCase{"LastPickup", After::LastPickup},
                                           LostCase{"BeamOnLastJewel", After::BeamOnLastJewel},
                                           LostCase{"KnocksOnChest", After::KnocksOnChest},
                                           LostCase{"BallAtDestroyer", After::BallAtDestroyer}),
                         [](const auto& info) { return std::string(info.param.name); });

// The beam goes off at game over, and a laser pickup struck after it brings
// no beam back.
TEST_F(LostLevel, TheLaserStopsAtGameOver) {
  LoadBonusLevel();
  MakeChain(Alternating(30));
  control->StartLevel();
  world.Step();
  control->HitLaser();
  ObjectRef fire = control->laser->GetComponent<LaserScript>()->fire;
  ASSERT_TRUE(fire->ActiveSelf());
  control->ShowGameOverUI();
  EXPECT_FALSE(fire->ActiveSelf());
  const ObjectRef gun = control->laser;
  control->HitLaser();
  EXPECT_EQ(control->laser, gun) << "no new gun";
  StepSeconds(5.5f);
  EXPECT_FALSE(control->laser) << "the gun still goes away when its time is over";
}

}  // namespace
}  // namespace gs
