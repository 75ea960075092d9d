// The window's run loop with the game scene: the first scene starts once the
// window's size is known, so the drag's quarter-screen unit is the window's.
#include "platform/backend/sdl/run_desktop.h"

#include <gtest/gtest.h>

#include "game/runner/game_session.h"
#include "game/ui/menu_ui_script.h"
#include "platform/backend/sdl/desktop_options.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace gs::test {
namespace {

// The scene is started from inside RunDesktop through startScene, not before it, so the width it
// reads can be compared with the one the UI system reports after the run.
TEST(RunDesktop, TheFirstSceneStartsWithTheWindowsScreenSize) {
  TempDir data;
  RunnerOptions options;
  options.dataDir = data.Path();
  options.seed = 1;
  options.skipTutorial = true;
  GameSession session(options);
  World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<InputSystem>();
  DesktopOptions desktop;
  desktop.offscreen = true;
  desktop.windowWidth = 540;
  desktop.windowHeight = 960;
  desktop.oneStepPerFrame = true;
  desktop.maxFrames = 3;
  desktop.sound = false;
  bool started = false;
  // The result is kept for the assertion below and also returned to RunDesktop, whose exit code
  // depends on it.
  desktop.startScene = [&](World&) { return started = session.Start(); };
  ASSERT_EQ(RunDesktop(world, desktop), 0);
  ASSERT_TRUE(started);
  ASSERT_NE(MenuUIScript::Instance, nullptr);
  const int width = world.System<UiSystem>().ScreenWidth();
  // Guards the next check: if the width were still 1080, a quarter of 270 would match even for a
  // scene started too early.
  EXPECT_NE(width, 1080) << "the offscreen window is smaller than the headless screen";
  // Whole-number division comes before the cast, so a width of 540 gives 135 and any remainder is
  // dropped.
  EXPECT_FLOAT_EQ(MenuUIScript::Instance->maxWidth, static_cast<float>(width / 4));
}

// The session's own Start is not called; the callback's false alone must turn the exit code into
// 1.
TEST(RunDesktop, AFailingSceneStartEndsTheRun) {
  TempDir data;
  RunnerOptions options;
  options.dataDir = data.Path();
  GameSession session(options);
  session.GetWorld().GetLog().SetEcho(false);
  DesktopOptions desktop;
  desktop.offscreen = true;
  desktop.oneStepPerFrame = true;
  desktop.maxFrames = 3;
  desktop.sound = false;
  desktop.startScene = [](World&) { return false; };
  EXPECT_EQ(RunDesktop(session.GetWorld(), desktop), 1);
}

}  // namespace
}  // namespace gs::test
