#include "game/runner/run_hooks.h"

#include <optional>

#include "game/runner/session_driver.h"
#include "game/runner/session_record.h"

namespace gs {

void SetRunHooks(SessionDriver& driver, BackendOptions& backend) {
  const RunnerOptions& options = driver.Options();
  backend.pauseOnFocusLoss = !driver.Scripted();
  backend.safeArea = options.safeArea;
  backend.pixelRatio = options.pixelRatio;
  backend.screenshot = options.screenshot;
  backend.screenshotsAt.clear();
  for (const ScreenshotAt& s : options.screenshotsAt) backend.screenshotsAt.push_back({s.frame, s.path});
  // The backend sets the screen before it starts the scene, so scripted
  // touches are scaled to the real screen.
  backend.startScene = [&driver](World&) { return driver.Start(); };
  backend.beforeStep = [&driver](World&) { driver.BeforeStep(); };
  backend.finished = [&driver](World&) { return driver.AfterStep(); };
  backend.screenshotNow = [&driver](World&) { return driver.ScreenshotDue(); };
  // The level in play is kept as the player leaves (nothing is kept of a run
  // watched).
  backend.leaving = [&driver](World&) { driver.SaveLevelNow(); };
  if (const std::optional<RecordedScreen> screen = driver.ReplayScreen()) {
    // A shared run is watched, laid out on the screen it was played on; a tap
    // or a click skips to its end.
    backend.screenSize = screen->size;
    backend.pixelRatio = screen->pixelRatio;
    backend.safeArea = screen->insets;
    backend.watchOnly = true;
    backend.watchTap = [&driver] { driver.SkipToEnd(); };
  }
}

}  // namespace gs
