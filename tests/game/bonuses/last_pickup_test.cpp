// Striking the chain's last entry when it is a pickup empties the chain: the
// chest phase must follow, as it does after the last run.
#include "game/actors/thrown_jewel_script.h"
#include "game/bonuses/bonus_fixture.h"

namespace gs {
namespace {

class LastPickup : public test::BonusFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LastPickup, StrikingTheOnlyEntryStartsTheChestPhase) {
  LoadBonusLevel();
  control->StartLevel();
  MakeChain({-1}, GetParam());
  world.Step();
  ASSERT_FALSE(spawn->chest);
  GameObject* ball = Thrown(0);
  ball->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*Chain()[0].ball);
  EXPECT_TRUE(Chain().empty());
  EXPECT_TRUE(spawn->chest) << "the level must be able to end";
}

// Laser, pause, transparent and pointer pickups (the bomb has its own rule).
INSTANTIATE_TEST_SUITE_P(Pickups, LastPickup, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace gs
