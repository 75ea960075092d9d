// Where a named widget is on the screen, in pixels, and nothing while a finger
// could not reach it.
#include "platform/ui/widget_on_screen.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/test_world.h"

namespace gs {
namespace {

class WidgetOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // A 540 x 960 screen is half the canvas: 0.5 pixels per unit.
    world.System<UiSystem>().SetScreenSize(540, 960);
  }
  GameObject* Widget(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* w = world.CreateObject(name, parent);
    w->SetLocalPosition({pos, 0.f});
    w->AddComponent<RectTransform>()->sizeDelta = size;
    return w;
  }

  test::TestWorld world;
  GameObject* canvas = nullptr;
};

TEST_F(WidgetOnScreenTest, GivesTheRectangleInScreenPixels) {
  // 400 x 200 units at (0, -500): x from -200 to 200, y from -600 to -400 (y up),
  // so on screen x = 270 + [-100, 100], y = 480 + [200, 300].
  Widget("play", canvas, {0, -500}, {400, 200});
  const auto rect = WidgetOnScreen(world, "play");
  ASSERT_TRUE(rect.has_value());
  EXPECT_FLOAT_EQ(rect->x, 170.f);
  EXPECT_FLOAT_EQ(rect->y, 680.f);
  EXPECT_FLOAT_EQ(rect->width, 200.f);
  EXPECT_FLOAT_EQ(rect->height, 100.f);
}

TEST_F(WidgetOnScreenTest, NothingWhileAFingerCouldNotReachIt) {
  Widget("parked", canvas, {0, 1500}, {400, 200});  // slid out above the top
  GameObject* panel = Widget("panel", canvas, {0, 0}, {600, 600});
  Widget("inner", panel, {0, 0}, {200, 100});
  panel->SetActive(false);
  Widget("loose", nullptr, {0, 0}, {100, 100});  // under no canvas
  for (const char* name : {"parked", "inner", "loose", "missing"})
    EXPECT_FALSE(WidgetOnScreen(world, name).has_value()) << name;
  panel->SetActive(true);
  EXPECT_TRUE(WidgetOnScreen(world, "inner").has_value());
}

}  // namespace
}  // namespace gs
