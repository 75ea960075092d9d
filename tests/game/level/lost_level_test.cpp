// A lost level stays lost. After game over, balls still in flight and a beam
// that was firing can still empty the chain, knock on the chest or reach the
// destroyer volume: none of it places a chest, opens one for a coin, sends a
// completion event or shows the finish; and nothing gives a bonus.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/destroyer_script.h"
#include "game/actors/laser_script.h"
#include "game/actors/thrown_jewel_script.h"
#include "game/level/play_stats.h"
#include "game/scene/bonus_templates.h"
#include "support/bonus_fixture.h"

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

enum class Late {
  Pointer,      // a ball in flight strikes a pointer pickup
  Pause,        // ... a pause pickup
  Transparent,  // ... a transparent pickup
  Key,          // ... passes through the flying key
  ComboBonus,   // a long run's bonus was due 0.3 s after it
};

struct LateCase {
  const char* name;
  Late late;
};

class NoBonusAfterGameOver : public test::BonusFixture, public ::testing::WithParamInterface<LateCase> {};

TEST_P(NoBonusAfterGameOver, NothingIsGiven) {
  const Late late = GetParam().late;
  LoadBonusLevel();
  const int pickup = late == Late::Pointer ? kPointerBonus : late == Late::Pause ? kPauseBonus : kTransparentBonus;
  std::vector<int> colours = Alternating(20);
  colours[10] = -1;  // the pickup, for the cases that strike one
  MakeChain(colours, pickup);
  control->StartLevel();
  world.Step();
  if (late == Late::ComboBonus) control->Invoke("SpawnBonus", 0.3f);
  control->ShowGameOverUI();
  const float speed = control->speed;
  const size_t chain = Chain().size();
  GameObject* ball = Thrown(0);
  switch (late) {
    case Late::Pointer:
    case Late::Pause:
    case Late::Transparent:
      ball->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*Chain()[10].ball);
      break;
    case Late::Key: {
      GameObject* key = world.Instantiate(*spawn->flyingKeyPrefab);
      key->SetPosition(glm::vec3(5.f, 5.f, 0.f));
      spawn->key = key;
      ball->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*key);
      break;
    }
    case Late::ComboBonus:
      break;
  }
  for (int second = 0; second < 12; ++second) {
    StepSeconds(1.f);
    EXPECT_FALSE(control->pointerObject->ActiveSelf()) << "no colour pointer, " << second + 1 << " s on";
  }
  EXPECT_FLOAT_EQ(control->speed, speed) << "no pause bonus, and none to end";
  EXPECT_FALSE(control->isSpawnTransparentBall) << "no transparent balls due";
  EXPECT_EQ(Money(), 0) << "no coin for the key";
  if (late == Late::ComboBonus) {
    EXPECT_EQ(Chain().size(), chain) << "the combo bonus does not join the chain";
  }
}

INSTANTIATE_TEST_SUITE_P(Bonuses, NoBonusAfterGameOver,
                         ::testing::Values(LateCase{"Pointer", Late::Pointer}, LateCase{"Pause", Late::Pause},
                                           LateCase{"Transparent", Late::Transparent}, LateCase{"Key", Late::Key},
                                           LateCase{"ComboBonus", Late::ComboBonus}),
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
