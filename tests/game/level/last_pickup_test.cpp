// Striking the chain's last entry when it is a pickup empties the chain: the
// chest phase must follow, as it does after the last run, or the level could
// never end. A ball already in flight when the player paused can make that
// strike, so it holds while paused too.
#include <tuple>

#include "game/actors/thrown_jewel_script.h"
#include "support/bonus_fixture.h"

namespace gs {
namespace {

class LastPickup : public test::BonusFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(LastPickup, StrikingTheOnlyEntryStartsTheChestPhase) {
  const auto [pickup, paused] = GetParam();
  LoadBonusLevel();
  control->StartLevel();
  MakeChain({-1}, pickup);
  world.Step();
  if (paused) control->PauseMode();
  ASSERT_FALSE(spawn->chest);
  GameObject* ball = Thrown(0);
  ball->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*Chain()[0].ball);
  EXPECT_TRUE(Chain().empty());
  EXPECT_TRUE(spawn->chest) << "the level must be able to end";
  if (paused) {
    control->UnpauseMode();
    EXPECT_TRUE(control->isGame) << "play goes on at the chest";
  }
}

// Laser, pause, transparent and pointer pickups (the bomb has its own rule),
// with the game running or paused.
INSTANTIATE_TEST_SUITE_P(Pickups, LastPickup, ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Bool()),
                         [](const auto& info) {
                           return "Kind" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "Paused" : "Running");
                         });

}  // namespace
}  // namespace gs
