// Coins from the key and from the chest: the stored count stops at the
// largest int rather than overflowing into a negative purse.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "support/level_fixture.h"

namespace gs {
namespace {

// Each case pays one coin from two sources in turn, a thrown ball touching the key and the chest
// opening, and compares the stored count with the expected one, so both paths are held to the same
// limit at INT_MAX.
struct CoinCase {
  const char* what;
  int before;
  int after;
};

class Coins : public test::LevelFixture, public ::testing::WithParamInterface<CoinCase> {
 protected:
  int Money() { return world.System<Prefs>().GetInt("Money"); }
};

TEST_P(Coins, FromTheKeyAndTheChestSaturate) {
  const CoinCase& c = GetParam();
  Load(1);
  const std::pair<const char*, std::function<void()>> sources[] = {
      {"the key",
       [&] {
         GameObject* key = world.CreateObject("FlyingKey");
         key->tag = "Key";
         // Calls the contact handler directly, so the payment needs no physics step.
         Thrown(0)->GetComponent<ThrownJewelScript>()->OnTriggerEnter(*key);
       }},
      {"the chest", [&] { control->ReadyToOpenChest(glm::vec3(0.f, 5.f, 0.f)); }},
  };
  for (const auto& [source, pay] : sources) {
    // Set anew for each source, since both run in one world: otherwise the chest would start from
    // the key's 42 instead of 41.
    world.System<Prefs>().SetInt("Money", c.before);
    pay();
    EXPECT_EQ(Money(), c.after) << source;
  }
}

INSTANTIATE_TEST_SUITE_P(Level, Coins,
                         ::testing::Values(CoinCase{"AnyCount", 41, 42},
                                           CoinCase{"OneBelowTheTop", INT_MAX - 1, INT_MAX},
                                           CoinCase{"AtTheTop", INT_MAX, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace gs
