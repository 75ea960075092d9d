#include "game/runner/headless_runner.h"

#include "game/runner/session_driver.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
}  // namespace

HeadlessResult RunHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
  HeadlessResult result;
  SessionDriver driver(options, FrontEnd::kHeadless, out, err);
  if (driver.Ok()) {
    World& world = driver.GetWorld();
    const glm::ivec2 screen = options.windowGiven ? glm::ivec2(options.windowWidth, options.windowHeight)
                                                  : glm::ivec2(kScreenWidth, kScreenHeight);
    world.System<UiSystem>().SetScreen(screen, options.pixelRatio > 0.f ? options.pixelRatio : 1.f,
                                       options.safeArea.value_or(SafeAreaInsets{}));
    if (driver.Start())
      while (!driver.Step()) {
      }
  }
  result.exitCode = driver.Finish();
  result.levels = driver.Levels();
  result.dump = driver.FinalDump();
  return result;
}

}  // namespace gs
