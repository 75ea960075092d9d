/*
 * Turns the command line into a RunnerOptions, or into one line of error, and holds the help text.
 * Arguments are read once from left to right, with small parsers checking numbers, insets and
 * ratios, and the first bad one ends the parse. Rules that involve more than one option are
 * checked after the loop, so the order in which options are given does not matter to them. Paths
 * are taken as text here and not looked at on disk.
 */
#include "game/runner/runner_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "game/level/difficulty_curve.h"

namespace gs {

namespace {

// Accepts a number only if it fills the whole string and lies from min to max, both included.
// `out` is written on success alone, so a default in it survives a refusal.
template <class T>
bool ParseNumber(const std::string& s, T& out, T min, T max) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so "12x" leaves p short of the end and
  // is refused. An empty string, a leading space or a '+' is an error, as is a '-' for an unsigned
  // type; a number too large for T sets ec too.
  if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

// What a run says and how it ends.
std::string DiagnosticsUsage() {
  // Nothing checks this text against the code: a change to how SessionDriver::Finish() settles its
  // status needs the same change here.
  return R"(
What a run says:
  --verbose               echo the debug log to standard error (it is always kept in
                          gemspire.log in the data folder)

Environment:
  GEMSPIRE_DATA_DIR       the data folder, where --data-dir is not given
  GEMSPIRE_ASSETS_DIR     the folder that holds tuning/, the tuning files (read once
                          per process); else assets/ beside the executable when it
                          holds them, else the source tree's assets/ of the build

Exit status:
  0  done as asked
  1  stopped by an error (the window did not open, the state dump could not be written)
  2  refused before the first frame, with nothing written: a bad option, input file,
     tuning file or path (an output onto a file of the data folder included), or a
     data folder named by --data-dir or GEMSPIRE_DATA_DIR that cannot be used (not a
     folder, not writable, its prefs.json unreadable, or in use by another run of the
     game)
  3  played, but the last save did not land (said on standard error); a run with no data
     folder, or in the usual folder with a prefs.json it leaves alone, saves
     nothing, says so, and ends 0
)";
}

// "T,R,B,L": four whole numbers of pixels, none negative.
bool ParseInsets(const std::string& s, SafeAreaInsets& out) {
  int v[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The last number runs to the end of the string, so a fifth one leaves a comma inside it and
    // ParseNumber refuses it. Fewer than four leave no comma to find and are refused as well.
    const size_t end = i < 3 ? s.find(',', start) : s.size();
    if (end == std::string::npos || !ParseNumber<int>(s.substr(start, end - start), v[i], 0, 16384)) return false;
    start = end + 1;
  }
  // The option goes clockwise from the top, while the struct is filled starting from the left:
  // "132,0,102,0" becomes {0, 132, 0, 102}.
  out = {static_cast<float>(v[3]), static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  return true;
}

bool ParseRatio(const std::string& s, float& out) {
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // strtof also stops early without an error, so the end pointer has to reach the end of the
  // string. The isfinite test is needed for "nan", which compares false with both bounds and would
  // pass the range check.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0.25f || v > 8.f) return false;
  out = v;
  return true;
}

}  // namespace

std::string RunnerUsage() {
  // The ceiling is spliced between two raw strings, so the help follows kLevelCeiling when it
  // changes.
  const std::string ceiling = std::to_string(kLevelCeiling);
  return R"(Usage: gemspire [options]
  --headless              run the game without a window, at full speed
  --data-dir DIR          folder for preferences, analytics and logs (headless, with
                          neither this nor GEMSPIRE_DATA_DIR, everything is kept in
                          memory and the player's folder is left alone)
  --seed N                seed of the game's random source (default: from the clock)
  --level N               start at level N, 1 or more (as if the player had got there);
                          levels above )" +
         ceiling + " are built like level " + ceiling + R"(
  --skip-tutorial         mark the tutorial as done before the scene starts
  --frames N              number of frames to run (default bound 36000, times K with
                          --levels K; none when a person plays in the window)
  --until-end             stop at the end of the frame in which the level is won or lost
  --levels K              play K levels in a row, retrying a lost level
  --input FILE            replay touch input from a JSON-lines file
  --record FILE           write the run's input as JSON lines
  --autoplay              let the built-in player play
  --dump-state FILE       write the final state as JSON ('-' for standard output)
  --window WxH            window size in points (default 540x960); headless, the
                          screen's size in pixels (default 1080x1920)
  --safe-area T,R,B,L     simulate a phone's safe-area insets: pixels kept clear at
                          the top, right, bottom and left edges (default none)
  --pixel-ratio R         simulate R pixels per point (default: the window's; 1 headless)
  --fullscreen            start in full screen
  --screenshot FILE       save the last drawn frame as PNG
  --screenshot-at F:FILE  save frame F as PNG (repeatable)
  --screenshot-on S:FILE  save the screen once state S (menu, settings, levels,
                          tutorial, playing, paused, chestPhase, chestOpened,
                          finished, gameOver) has settled (repeatable)
  --help                  show this help
)" + BalanceUsage() +
         DiagnosticsUsage();
}

// On an error the options hold whatever was read before it, so the caller must look at `error`
// first. A single-valued option given twice keeps its last value, while screenshots add up.
ParseResult ParseRunnerOptions(const std::vector<std::string>& args) {
  ParseResult r;
  RunnerOptions& o = r.options;
  // Returns a copy of the result with the message set, so a check can end the whole parse in one
  // statement.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and steps `i` past it, so the loop does not
    // read it as an option. A missing or empty argument fails without moving `i`. What the value
    // looks like is not examined, which lets --dump-state take '-'.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--skip-tutorial") {
      o.skipTutorial = true;
    } else if (a == "--until-end") {
      o.untilEnd = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad option after --help is still reported as an error.
      o.help = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--input") {
      if (!value(o.inputFile)) return fail("--input needs a file");
    } else if (a == "--record") {
      if (!value(o.recordFile)) return fail("--record needs a file");
    } else if (a == "--dump-state") {
      if (!value(o.dumpState)) return fail("--dump-state needs a file or '-'");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file");
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !ParseNumber<uint32_t>(v, s, 0, std::numeric_limits<uint32_t>::max()))
        return fail("--seed needs a whole number from 0 to 4294967295");
      // Set only when asked for, which keeps a given seed of 0 apart from no seed at all.
      o.seed = s;
    } else if (a == "--level") {
      int n = 0;
      if (!value(v) || !ParseNumber<int>(v, n, 1, std::numeric_limits<int>::max()))
        return fail("--level needs a whole number from 1 to 2147483647");
      o.level = n;
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber<int64_t>(v, o.frames, 1, int64_t{1} << 40))
        return fail("--frames needs a positive whole number");
      // The number alone cannot tell: a given 36000 equals the default. With the flag set, the
      // driver uses the bound as it stands and does not multiply it by --levels.
      o.framesGiven = true;
    } else if (a == "--levels") {
      // 0 is refused because it is the default that means "not asked". The top value keeps the
      // driver's default bound at 36000 times 100000, or 3.6 billion frames, well inside 64 bits.
      if (!value(v) || !ParseNumber<int>(v, o.levels, 1, 100000)) return fail("--levels needs a positive whole number");
    } else if (a == "--window") {
      // A missing value is turned into npos, so the test below covers both it and a value with no
      // 'x'. "540x960" splits at 3 into 540 and 960; "540x960x2" fails because "960x2" is not a
      // number.
      const auto x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber<int>(v.substr(0, x), o.windowWidth, 64, 16384) ||
          !ParseNumber<int>(v.substr(x + 1), o.windowHeight, 64, 16384))
        return fail("--window needs a size like 540x960");
      o.windowGiven = true;
    } else if (a == "--safe-area") {
      SafeAreaInsets insets;
      if (!value(v) || !ParseInsets(v, insets))
        return fail("--safe-area needs four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, like 132,0,102,0");
      o.safeArea = insets;
    } else if (a == "--pixel-ratio") {
      if (!value(v) || !ParseRatio(v, o.pixelRatio)) return fail("--pixel-ratio needs a number from 0.25 to 8");
    } else if (a == "--screenshot-at") {
      // The split is at the first colon, so the path may hold others: "120:a:b.png" is frame 120
      // and file "a:b.png". Frame 0 is accepted, an empty file name is not.
      const auto colon = value(v) ? v.find(':') : std::string::npos;
      ScreenshotAt s{};
      if (colon == std::string::npos || colon + 1 >= v.size() ||
          !ParseNumber<int64_t>(v.substr(0, colon), s.frame, 0, int64_t{1} << 40))
        return fail("--screenshot-at needs FRAME:FILE, like 120:menu.png");
      s.path = v.substr(colon + 1);
      o.screenshotsAt.push_back(s);
    } else if (a == "--screenshot-on") {
      static const char* kStates[] = {"menu",   "settings",   "levels",      "tutorial", "playing",
                                      "paused", "chestPhase", "chestOpened", "finished", "gameOver"};
      const auto colon = value(v) ? v.find(':') : std::string::npos;
      const std::string state = colon == std::string::npos ? std::string() : v.substr(0, colon);
      const bool known = std::find(std::begin(kStates), std::end(kStates), state) != std::end(kStates);
      if (!known || colon + 1 >= v.size()) return fail("--screenshot-on needs STATE:FILE, like menu:menu.png");
      o.screenshotsOn.push_back({state, v.substr(colon + 1)});
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (ParseBalanceOption(args, i, o.balance, r.error)) {
      // A true result with an error set ends the parse with that error; only a false one goes on
      // to the unknown-option message.
      if (!r.error.empty()) return r;
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  // Both would feed touches to the same game. Tested here, after the loop, so either order of the
  // two is caught.
  if (o.autoplay && !o.inputFile.empty()) return fail("--autoplay and --input cannot be used together");
  if (std::string e = CheckBalanceOptions(o); !e.empty()) return fail(e);
  return r;
}

}  // namespace gs
