#ifdef GEMSPIRE_HAS_DESKTOP
#include "app/desktop_main.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "game/runner/run_hooks.h"
#include "game/runner/session_driver.h"
#include "game/runner/session_record.h"
#include "game/scene/tuning_reader.h"
#include "platform/backend/sdl/run_desktop.h"
#include "platform/store/prefs.h"

namespace gs {

int RunDesktopGame(const RunnerOptions& options, std::chrono::steady_clock::time_point launched) {
  SessionDriver driver(options, FrontEnd::kShown, std::cout, std::cerr);
  if (!driver.Ok()) return driver.Finish();
  // A save's fsync must not hold a frame the player sees; Finish() waits for
  // the last one.
  driver.SaveInBackground();
  DesktopOptions d;
  SetRunHooks(driver, d);
  d.windowWidth = options.windowWidth;
  d.windowHeight = options.windowHeight;
  d.fullscreen = options.fullscreen;
  d.launched = launched;
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  d.oneStepPerFrame = driver.Scripted() || !display;
  if (const std::optional<RecordedScreen> screen = driver.ReplayScreen()) {
    // A shared run is watched at its own pace, in a window of the shape of
    // the screen it was played on.
    d.oneStepPerFrame = !display;
    if (!options.windowGiven) {
      const float longSide = static_cast<float>(std::max(options.windowWidth, options.windowHeight));
      const float w = static_cast<float>(screen->size.x), h = static_cast<float>(screen->size.y);
      d.windowWidth = static_cast<int>(w >= h ? longSide : longSide * w / h);
      d.windowHeight = static_cast<int>(w >= h ? longSide * h / w : longSide);
    }
  }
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
