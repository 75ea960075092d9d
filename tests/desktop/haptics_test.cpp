// Haptics on the desktop: SDL's haptic device when there is one; without one
// (this machine, CI) the game's impacts are only recorded, never an error.
#include "platform/services/haptics.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_haptic_device.h"
#include "support/test_world.h"

namespace gs {
namespace {

TEST(SdlHaptics, ImpactsAreRecordedAndPlayedOnlyWhereADeviceExists) {
  test::TestWorld world;
  Haptics& haptics = world.System<Haptics>();
  std::unique_ptr<SdlHapticDevice> device = SdlHapticDevice::Open();
  if (SDL_NumHaptics() == 0) {
    EXPECT_EQ(device, nullptr);  // no device: nothing to play on, no error
  }
  haptics.SetDevice(std::move(device));
  haptics.LightImpact();
  world.Step();
  haptics.MediumImpact();
  const std::deque<HapticEvent> want = {{HapticKind::Light, 0}, {HapticKind::Medium, 1}};
  EXPECT_EQ(haptics.Recorded(), want);
  haptics.SetDevice(nullptr);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace
}  // namespace gs
