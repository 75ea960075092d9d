// The headless runner on a simulated phone: the screen's shape, pixel ratio
// and safe area come from the command line, and touches land where the
// widgets are drawn on that screen.
#include "scenario_fixture.h"

namespace gs {
namespace {

using test::RunGame;

TEST(ScreenShapeScenario, ATapWherePlayIsDrawnOnATallPhoneStartsTheLevel) {
  test::TempDir dir;
  // 1080 x 2400 at one pixel a unit: the play button keeps its 340 units
  // above the bottom of the safe area, 102 pixels above the screen's bottom:
  // at y = 2400 - 102 - 340 = 1958. Then a tap on the touch surface throws.
  // The screen line says the touches are this screen's pixels.
  const std::string script = test::WriteScript(dir.Path(), "tap.jsonl",
                                               "{\"screen\": [1080, 2400]}\n"
                                               "{\"frame\": 60, \"type\": \"down\", \"x\": 540, \"y\": 1958}\n"
                                               "{\"frame\": 62, \"type\": \"up\", \"x\": 540, \"y\": 1958}\n"
                                               "{\"frame\": 145, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n"
                                               "{\"frame\": 147, \"type\": \"up\", \"x\": 540, \"y\": 1500}\n");
  test::Run run = RunGame({"--skip-tutorial", "--seed", "4", "--input", script, "--frames", "240", "--window",
                           "1080x2400", "--safe-area", "132,0,102,0", "--pixel-ratio", "2.625"},
                          dir.Path());
  ASSERT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.dump["state"], "playing");
  ASSERT_EQ(run.result.levels.size(), 1u);
  EXPECT_EQ(run.result.levels[0].throws, 1);
  const auto& screen = run.dump["screen"];
  EXPECT_EQ(screen["size"], nlohmann::json::array({1080, 2400}));
  EXPECT_EQ(screen["pixelRatio"], 2.625);
  EXPECT_EQ(screen["safeArea"], nlohmann::json({{"top", 132}, {"right", 0}, {"bottom", 102}, {"left", 0}}));
  EXPECT_EQ(run.dump["renderScale"], 2.625) << "nothing here draws at a lower resolution";
}

}  // namespace
}  // namespace gs
