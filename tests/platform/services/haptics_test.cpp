// Haptic impacts: recorded always, played where there is a device.
#include "platform/services/haptics.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace gs {
namespace {

// Checks that haptic impacts are recorded with their kind and frame number, with or without a
// device, and that a device also receives them in call order. The fake appends to a vector owned
// by the test, which stays readable after SetDevice takes ownership of the fake.
class FakeDevice : public HapticDevice {
 public:
  explicit FakeDevice(std::vector<HapticKind>& played) : played_(played) {}
  void Impact(HapticKind kind) override { played_.push_back(kind); }

 private:
  std::vector<HapticKind>& played_;
};

TEST(Haptics, WithoutADeviceImpactsAreOnlyRecorded) {
  test::TestWorld world;
  Haptics& h = world.System<Haptics>();
  EXPECT_FALSE(h.HasDevice());
  h.LightImpact();
  world.StepFrames(4);
  h.MediumImpact();
  // The second field is the frame of the call: 0 before any step, 4 after StepFrames(4).
  EXPECT_EQ(h.Recorded(), (std::deque<HapticEvent>{{HapticKind::Light, 0}, {HapticKind::Medium, 4}}));
  EXPECT_TRUE(world.GetLog().Recent().empty());  // quietly
}

TEST(Haptics, ADeviceGetsEveryImpactInOrder) {
  test::TestWorld world;
  std::vector<HapticKind> played;
  Haptics& h = world.System<Haptics>();
  h.SetDevice(std::make_unique<FakeDevice>(played));
  h.LightImpact();
  h.LightImpact();
  h.MediumImpact();
  EXPECT_EQ(played, (std::vector<HapticKind>{HapticKind::Light, HapticKind::Light, HapticKind::Medium}));
  EXPECT_EQ(h.Recorded().size(), 3u);
}

TEST(Haptics, TheRecordKeepsTheMostRecentImpacts) {
  test::TestWorld world;
  Haptics& h = world.System<Haptics>();
  // Fills the record exactly, so the Medium impact below is one too many and must push out a
  // Light.
  for (size_t i = 0; i < Haptics::kKeptEvents; ++i) h.LightImpact();
  world.Step();
  h.MediumImpact();
  // Fatal on a mismatch, because back() and front() need a non-empty deque.
  ASSERT_EQ(h.Recorded().size(), Haptics::kKeptEvents);
  EXPECT_EQ(h.Recorded().back(), (HapticEvent{HapticKind::Medium, 1}));
  EXPECT_EQ(h.Recorded().front().kind, HapticKind::Light);
}

}  // namespace
}  // namespace gs
