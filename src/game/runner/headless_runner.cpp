#include "game/runner/headless_runner.h"

#include <ostream>
#include <string>

#include "game/runner/session_driver.h"
#include "platform/core/notices.h"
#include "platform/files/data_dir.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// The screenshot option a headless run was given, as it was written, or empty.
std::string ScreenshotAsked(const RunnerOptions& o) {
  if (!o.screenshot.empty()) return "--screenshot " + o.screenshot;
  if (!o.screenshotsAt.empty())
    return "--screenshot-at " + std::to_string(o.screenshotsAt[0].frame) + ":" + o.screenshotsAt[0].path;
  if (!o.screenshotsOn.empty())
    return "--screenshot-on " + std::string(ScreenStateName(o.screenshotsOn[0].state)) + ":" + o.screenshotsOn[0].path;
  return {};
}

}  // namespace

HeadlessResult RunHeadless(const RunnerOptions& given, std::ostream& out, std::ostream& err) {
  HeadlessResult result;
  // Nothing is drawn headless (not even the effects are simulated), so a
  // screenshot asked for would silently never be taken.
  if (const std::string shot = ScreenshotAsked(given); !shot.empty()) {
    err << shot << ": a headless run draws nothing, so it takes no screenshots; the window takes them (offscreen "
        << "where there is no display)\n";
    result.exitCode = SessionDriver::kRefused;
    return result;
  }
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
      if (inMemory)
        world.System<Notices>().Post("This run keeps its progress in memory only; your saved game is left as it is",
                                     "headless with no --data-dir");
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
