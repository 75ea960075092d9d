#ifdef GEMSPIRE_HAS_DESKTOP
#include "app/desktop_main.h"

#include <cstdlib>
#include <iostream>

#include "game/runner/session_driver.h"
#include "game/scene/tuning_reader.h"
#include "platform/backend/sdl/run_desktop.h"
#include "platform/store/prefs.h"

namespace gs {

int RunDesktopGame(const RunnerOptions& options, std::chrono::steady_clock::time_point launched) {
  SessionDriver driver(options, FrontEnd::kShown, std::cout, std::cerr);
  if (!driver.Ok()) return driver.Finish();
  // A save's fsync must not hold a frame the player sees; Finish() waits for
  // the last one.
  driver.GetWorld().System<Prefs>().SaveInBackground();
  DesktopOptions d;
  d.windowWidth = options.windowWidth;
  d.windowHeight = options.windowHeight;
  d.fullscreen = options.fullscreen;
  d.launched = launched;
  d.safeArea = options.safeArea;
  d.pixelRatio = options.pixelRatio;
  d.screenshot = options.screenshot;
  for (const auto& s : options.screenshotsAt) d.screenshotsAt.push_back({s.frame, s.path});
  d.pauseOnFocusLoss = !driver.Scripted();
  d.oneStepPerFrame = driver.Scripted() || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  // The window sets the screen size before it starts the scene, so scripted
  // touches are scaled to the window's drawable.
  d.startScene = [&driver](World&) { return driver.Start(); };
  d.beforeStep = [&driver](World&) { driver.BeforeStep(); };
  d.finished = [&driver](World&) { return driver.AfterStep(); };
  d.screenshotNow = [&driver](World&) { return driver.ScreenshotDue(); };
  int code = 0;
  try {
    code = RunDesktop(driver.GetWorld(), d);
  } catch (const TuningError& e) {
    driver.Fail(e.what(), SessionDriver::kRefused);  // a later level's scene data is wrong
  }
  return driver.Finish(code);
}

}  // namespace gs
#endif  // GEMSPIRE_HAS_DESKTOP
