#pragma once
// The game's command line. One parser for the window and the headless runner:
// every option is checked here, and a bad one gives one clear line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/safe_area.h"

namespace gs {

struct ScreenshotAt {
  int64_t frame;
  std::string path;
};

// A screenshot taken the first time the screen has shown STATE (menu,
// tutorial, playing, ...) long enough for its slides to settle.
struct ScreenshotOn {
  std::string state;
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
};

struct ParseResult {
  RunnerOptions options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseRunnerOptions(const std::vector<std::string>& args);
std::string RunnerUsage();

}  // namespace gs
