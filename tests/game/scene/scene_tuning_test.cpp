// The check a run makes of its tuning files before it touches anything reads
// them without building a scene, and refuses exactly what building the scene
// would: the fields the readers check, and what only a build used to find (a
// firing point that cannot reach the jewel line, a negative size, an unknown
// anchor), with the same message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/runner/game_session.h"
#include "game/scene/game_scene.h"
#include "game/scene/tuning_reader.h"
#include "support/data_files.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

struct BrokenFile {
  const char* name;
  const char* file;  // under tuning/; empty: the files as shipped
  const char* from;  // the text replaced; empty: the file removed
  const char* to;
  const char* error;  // after "ASSETS/tuning/"; empty: accepted
};

class SceneDataCheck : public ::testing::TestWithParam<BrokenFile> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    assets = dir.Path() + "/assets";
    fs::create_directories(assets);
    fs::copy(std::string(GEMSPIRE_ASSETS_DIR) + "/tuning", assets + "/tuning", fs::copy_options::recursive);
    setenv("GEMSPIRE_ASSETS_DIR", assets.c_str(), 1);
  }
  void TearDown() override { unsetenv("GEMSPIRE_ASSETS_DIR"); }

  test::TempDir dir;
  std::string assets;
};

TEST_P(SceneDataCheck, RefusesWhatBuildingTheSceneRefusesWithItsMessage) {
  const BrokenFile& c = GetParam();
  if (*c.file) {
    const std::string path = assets + "/tuning/" + c.file;
    if (*c.from) {
      std::string text = test::ReadFile(path);
      ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
      text.replace(text.find(c.from), std::string(c.from).size(), c.to);
      test::WriteFile(path, text);
    } else {
      std::filesystem::remove(path);
    }
  }
  const std::string expected = *c.error ? assets + "/tuning/" + c.error : std::string();
  EXPECT_EQ(GameSession::CheckSceneData(), expected);

  std::string built;
  test::TestWorld world;
  try {
    BuildGameScene(world);
  } catch (const TuningError& e) {
    built = e.what();
  }
  EXPECT_EQ(built, expected) << "the build refuses the same";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SceneDataCheck,
    ::testing::Values(BrokenFile{"AsShipped", "", "", "", ""},
                      BrokenFile{"AFlagAsAWord", "level.json", "\"testMode\": false", "\"testMode\": \"no\"",
                                 "level.json:2: field \"testMode\" must be true or false"},
                      BrokenFile{"AFiringPointTooNearTheNode", "camera.json", "\"laserFiringPoint\": [0, -0.76, 1.92]",
                                 "\"laserFiringPoint\": [0, 0, 0.1]",
                                 "camera.json: field \"laserFiringPoint\" cannot reach the jewel line from the orbit"},
                      BrokenFile{"ANegativeSize", "interface.json", "\"size\": [600, 28]", "\"size\": [600, -28]",
                                 "interface.json: field \"progressRect.size\" must not be negative"},
                      BrokenFile{
                          "AnUnknownAnchor", "interface.json", "\"anchor\": \"bottom\"", "\"anchor\": \"down\"",
                          "interface.json: field \"playButton.anchor\" must be \"top\", \"bottom\" or \"centre\""},
                      BrokenFile{"AWidgetsSectionMissing", "interface.json", "\"noticeLine\":", "\"noticeLines\":",
                                 "interface.json: field \"noticeLine\" is missing"},
                      BrokenFile{"AMissingFile", "camera.json", "", "", "camera.json: cannot open the tuning file"}),
    [](const ::testing::TestParamInfo<BrokenFile>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
