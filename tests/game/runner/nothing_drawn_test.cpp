// The headless runner skips what only feeds the picture (particles, cosmetic
// animation). The game must not notice: the same run with the effects
// simulated, as a window simulates them, ends in the same state dump and the
// same summary lines, byte for byte. Each case names what it goes through, so
// that it still proves something when the game changes under it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/session_driver.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

struct Outcome {
  std::string dump;
  std::string summary;
};

Outcome Play(std::vector<std::string> args, bool effectsSimulated) {
  test::TempDir dir;
  args.insert(args.begin(), {"--headless", "--data-dir", dir.Path()});
  ParseResult parsed = ParseRunnerOptions(args);
  EXPECT_EQ(parsed.error, "");
  std::ostringstream out, err;
  SessionDriver driver(parsed.options, FrontEnd::kHeadless, out, err);
  Outcome o;
  if (!driver.Ok()) return o;
  World& world = driver.GetWorld();
  EXPECT_TRUE(world.NothingDrawn()) << "the headless runner skips the effects by itself";
  world.SetNothingDrawn(!effectsSimulated);
  world.GetLog().SetEcho(false);
  world.System<UiSystem>().SetScreenSize(1080, 1920);
  if (driver.Start())
    while (!driver.Step()) {
    }
  o.dump = driver.StateDump();
  EXPECT_EQ(driver.Finish(), 0) << err.str();
  o.summary = out.str();
  return o;
}

struct SkipCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> passesThrough;  // texts the dump shows
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class NothingDrawn : public ::testing::TestWithParam<SkipCase> {};

TEST_P(NothingDrawn, SkippingTheEffectsPlaysTheSameGame) {
  const SkipCase& c = GetParam();
  std::vector<std::string> args = c.args;
  test::TempDir scripts;
  for (std::string& a : args) {
    if (a != "PLAY_ONLY") continue;
    // Presses play and never throws: the camera climbs into the helix.
    a = scripts.Path() + "/play.jsonl";
    std::ofstream(a) << R"({"frame": 90, "type": "button", "name": "playButton"})" << '\n';
  }
  const Outcome drawn = Play(args, true);
  const Outcome skipped = Play(args, false);
  ASSERT_FALSE(drawn.summary.empty());
  for (const std::string& text : c.passesThrough)
    EXPECT_NE(drawn.dump.find(text), std::string::npos) << "the case no longer goes through " << text;
  EXPECT_EQ(skipped.summary, drawn.summary);
  EXPECT_EQ(skipped.dump, drawn.dump);
}

INSTANTIATE_TEST_SUITE_P(
    HeadlessRun, NothingDrawn,
    ::testing::Values(
        // The tutorial, two chests opened.
        SkipCase{"Tutorial", {"--autoplay", "--levels", "2", "--seed", "5"}, {R"("Level": 3)"}},
        // Pause, fireball and transparent balls, two rings dropped, the flying key and the chest.
        SkipCase{"BonusesRingsKeyAndChest",
                 {"--skip-tutorial", "--autoplay", "--level", "39", "--until-end", "--seed", "4"},
                 {"TRIGGER PAUSE", "Фаербол попал", "Прозрачный попал", R"("active": false)", R"("Money": 2)"}},
        SkipCase{"Laser",
                 {"--skip-tutorial", "--autoplay", "--level", "13", "--until-end", "--seed", "6"},
                 {"Включаем режим лазера", R"("result": "won")"}},
        // A level won, then one lost under the built-in player.
        SkipCase{"WonThenLost",
                 {"--skip-tutorial", "--autoplay", "--level", "22", "--frames", "1940", "--seed", "3"},
                 {R"("state": "gameOver")"}},
        SkipCase{"CaughtWithoutAThrow",
                 {"--skip-tutorial", "--level", "30", "--input", "PLAY_ONLY", "--until-end", "--seed", "2"},
                 {"Шар консулся камеры", R"("result": "lost")"}}),
    [](const ::testing::TestParamInfo<SkipCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
