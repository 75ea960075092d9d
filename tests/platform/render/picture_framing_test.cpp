// The 3D picture on screens of several shapes: it is framed for 9:16, a
// narrower screen keeps its width in view, and a taller one keeps it to the
// bottom of the safe area with the extra height above.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/look_registry.h"
#include "platform/render/mesh_library.h"
#include "platform/render/scene_collector.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

namespace gs {
namespace {

struct FramingCase {
  const char* what;
  glm::ivec2 size;
  float bottomInset;     // pixels
  float centreY;         // where the point straight ahead lands, pixels from the top
  float pictureQuarter;  // and a point a quarter of the 9:16 picture's height above it
};
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.what; }

class PictureFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(PictureFramingTest, ThePictureKeepsToTheBottomOfTheSafeArea) {
  const FramingCase& c = GetParam();
  test::TestWorld world;
  world.System<UiSystem>().SetScreen(c.size, 1.f, {0, 0, 0, c.bottomInset});
  GameObject* eye = world.CreateObject("Main Camera");
  eye->AddComponent<Camera>()->fieldOfView = 60.f;
  SceneCollector collector(world.System<MeshLibrary>(), world.System<LookRegistry>());
  const float aspect = static_cast<float>(c.size.x) / static_cast<float>(c.size.y);
  collector.Collect(world, aspect);
  const SceneFrame& frame = collector.Frame();
  auto pixelY = [&](glm::vec3 p) {
    const glm::vec4 clip = frame.projection * frame.view * glm::vec4(p, 1.f);
    return (0.5f - 0.5f * clip.y / clip.w) * static_cast<float>(c.size.y);
  };
  // 10 ahead, and 10 x tan(30 degrees) / 2 above it: half way from the
  // centre to the top edge of a picture whose vertical field is 60 degrees.
  EXPECT_NEAR(pixelY({0, 0, 10}), c.centreY, 0.5f);
  EXPECT_NEAR(pixelY({0, 5.f * std::tan(glm::radians(30.f)), 10}), c.pictureQuarter, 0.5f);
}

// On a 1080 pixel wide screen the 9:16 picture is 1920 pixels high.
INSTANTIATE_TEST_SUITE_P(
    Screens, PictureFramingTest,
    ::testing::Values(
        FramingCase{"9:16 shows the picture whole", {1080, 1920}, 0, 960, 480},
        FramingCase{"9:16 with a home bar keeps it whole", {1080, 1920}, 102, 960, 480},
        FramingCase{"9:20 shows 480 pixels more above it", {1080, 2400}, 0, 1440, 960},
        FramingCase{"9:20 with a home bar lifts it off the bar", {1080, 2400}, 102, 1338, 858},
        FramingCase{
            "a bar taller than the extra height: the picture's top at the screen's", {1080, 2400}, 600, 960, 480},
        // Wider than 9:16 the vertical field is the camera's: the picture is the screen's height.
        FramingCase{"a 3:4 tablet shows it centred", {1536, 2048}, 40, 1024, 512}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace gs
