#pragma once
// The game's command line. One parser for the window and the headless runner:
// every option is checked here, and a bad one gives one clear line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/runner/balance_options.h"
#include "game/runner/screen_state.h"
#include "platform/ui/safe_area.h"

namespace gs {

struct ScreenshotAt {
  int64_t frame;
  std::string path;
};

// A screenshot taken the first time the screen has shown STATE (menu,
// tutorial, playing, ...) long enough for its slides to settle.
struct ScreenshotOn {
  ScreenState state;
  std::string path;
};

struct RunnerOptions {
  bool headless = false;
  std::string dataDir;           // empty: the player's data folder
  std::optional<uint32_t> seed;  // empty: from the clock, then reported
  std::optional<int> level;      // store "Level" = N before the scene starts
  bool skipTutorial = false;     // store "Education" = 1 before the scene starts
  int64_t frames = 36000;        // the run's bound (see SessionDriver::FrameBound)
  bool framesGiven = false;
  bool untilEnd = false;
  std::string inputFile;
  std::string recordFile;
  // A run to watch again (a shared link, or a file holding one or a
  // session record): played on a store in memory, on the screen it was
  // played on, to its last frame.
  std::string replay;
  std::string saveRun;  // where to write the last scene's run as a session record, at the end
  bool autoplay = false;
  std::string dumpState;  // "-" for standard output
  int levels = 0;         // play this many levels in a row (0: not asked)
  bool help = false;
  // The window; headless, the screen's size when given (else 1080 x 1920).
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowGiven = false;
  // Another device's screen simulated: safe-area insets in pixels, pixels
  // per point (0: the window's own; 1 headless).
  std::optional<SafeAreaInsets> safeArea;
  float pixelRatio = 0.f;
  bool fullscreen = false;
  std::string screenshot;
  std::vector<ScreenshotAt> screenshotsAt;
  std::vector<ScreenshotOn> screenshotsOn;

  // The built-in player's skill and the balancing report (balance_options.h).
  BalanceOptions balance;
  // Keep the preferences in memory and write no file at all (no data folder):
  // the balancing report's runs, which must leave the player's folder alone.
  bool noDataDir = false;

  // What the run says: the debug log goes to the log file, and is echoed to
  // standard error only with --verbose.
  bool verbose = false;
};

struct ParseResult {
  RunnerOptions options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseRunnerOptions(const std::vector<std::string>& args);
std::string RunnerUsage();

}  // namespace gs
