#include "game/runner/headless_runner.h"

#include <ostream>

#include "game/runner/session_driver.h"
#include "platform/store/data_dir.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr const char* kInMemory =
    "gemspire: no --data-dir: this headless run keeps its progress in memory and leaves the player's folder alone";
}  // namespace

HeadlessResult RunHeadless(const RunnerOptions& given, std::ostream& out, std::ostream& err) {
  HeadlessResult result;
  // A headless run replays a row of a report, a bug or a test: it writes a
  // data folder only where one is named, and never the player's own.
  RunnerOptions options = given;
  const bool inMemory = !options.noDataDir && options.dataDir.empty() && !DataDir::Named();
  options.noDataDir = options.noDataDir || inMemory;
  SessionDriver driver(options, FrontEnd::kHeadless, out, err);
  if (driver.Ok()) {
    World& world = driver.GetWorld();
    const glm::ivec2 screen = options.windowGiven ? glm::ivec2(options.windowWidth, options.windowHeight)
                                                  : glm::ivec2(kScreenWidth, kScreenHeight);
    world.System<UiSystem>().SetScreen(screen, options.pixelRatio > 0.f ? options.pixelRatio : 1.f,
                                       options.safeArea.value_or(SafeAreaInsets{}));
    if (driver.Start()) {
      if (inMemory) err << kInMemory << '\n';
      while (!driver.Step()) {
      }
    }
  }
  result.exitCode = driver.Finish();
  result.levels = driver.Levels();
  result.dump = driver.FinalDump();
  return result;
}

}  // namespace gs
