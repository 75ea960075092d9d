// The portrait canvas scaled to screens of several shapes, and where widget
// rectangles land on it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Each row gives one screen and one point on it. The canvas has its origin at the centre with y
// up, so the y axis turns over between pixel and canvas.
struct ScreenCase {
  const char* what;
  int width, height;
  float scale;        // pixels per canvas unit
  glm::vec2 visible;  // canvas units across the screen
  glm::vec2 pixel;    // a screen point (top left origin, y down)
  glm::vec2 canvas;   // where it lands on the canvas
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class CanvasScalingTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  test::TestWorld world;
};

// The expected scale in each row is the smaller of width / 1080 and height / 1680, so at least
// 1080 by 1680 units are visible. For 1536 x 2048 these are 1.422 and 1.219, and the height
// decides although it is the longer side.
TEST_P(CanvasScalingTest, MapsScreenPixelsToCanvasUnitsByTheShortSide) {
  const ScreenCase& c = GetParam();
  UiSystem& ui = world.System<UiSystem>();
  ui.SetScreenSize(c.width, c.height);
  EXPECT_EQ(ui.ScreenWidth(), c.width);
  EXPECT_EQ(ui.ScreenHeight(), c.height);
  EXPECT_FLOAT_EQ(ui.CanvasScale(), c.scale);
  // The tolerance covers the table, whose sizes are rounded to two decimals, such as 2986.67.
  EXPECT_NEAR(ui.VisibleCanvasSize().x, c.visible.x, 0.01f);
  EXPECT_NEAR(ui.VisibleCanvasSize().y, c.visible.y, 0.01f);
  const glm::vec2 canvas = ui.ScreenToCanvas(c.pixel);
  EXPECT_NEAR(canvas.x, c.canvas.x, 0.01f);
  EXPECT_NEAR(canvas.y, c.canvas.y, 0.01f);
  // Goes back from the computed point, not the one in the table, so the table's rounding does not
  // enter the round trip.
  const glm::vec2 back = ui.CanvasToScreen(canvas);
  EXPECT_NEAR(back.x, c.pixel.x, 0.01f);
  EXPECT_NEAR(back.y, c.pixel.y, 0.01f);
}

// The half size row worked through: pixel (270, 730) is 0 right of and 250 below the centre (270,
// 480), and divided by the scale 0.5 that is (0, -500). In the landscape row the scale is 1080 /
// 1680 = 0.643, so 1920 pixels show 2986.67 units and the left edge lies at half of that,
// -1493.33.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalingTest,
    ::testing::Values(
        ScreenCase{"native, centre", 1080, 1920, 1.f, {1080, 1920}, {540, 960}, {0, 0}},
        ScreenCase{"native, top left corner", 1080, 1920, 1.f, {1080, 1920}, {0, 0}, {-540, 960}},
        ScreenCase{"half size window", 540, 960, 0.5f, {1080, 1920}, {270, 730}, {0, -500}},
        ScreenCase{"taller phone sees more canvas above and below", 1080, 2340, 1.f, {1080, 2340}, {540, 0}, {0, 1170}},
        // Wider than 9:14, the height rules: 1680 units of it.
        ScreenCase{
            "a 3:4 tablet is scaled by its height", 1536, 2048, 2048.f / 1680.f, {1260, 1680}, {768, 0}, {0, 840}},
        ScreenCase{"a landscape screen sees more canvas at the sides",
                   1920,
                   1080,
                   1080.f / 1680.f,
                   {2986.67f, 1680},
                   {0, 540},
                   {-1493.33f, 0}},
        ScreenCase{"odd width", 1081, 1922, 1.000925926f, {1080, 1920.22f}, {1081, 1922}, {540, -960.11f}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return "case" + std::to_string(info.index); });

TEST(CanvasScreenSize, SizesBelowOnePixelAreTakenAsOne) {
  test::TestWorld world;
  UiSystem& ui = world.System<UiSystem>();
  // A window can report no size at all, for instance while minimised. Taking zero and negative
  // sizes as 1 keeps the scale above zero, so that it can be divided by.
  ui.SetScreenSize(0, -5);
  EXPECT_EQ(ui.ScreenWidth(), 1);
  EXPECT_EQ(ui.ScreenHeight(), 1);
  EXPECT_GT(ui.CanvasScale(), 0.f);
}

class WidgetRectTest : public ::testing::Test {
 protected:
  // No screen size is set here: the rectangles expected below rely on the test world starting at
  // 1080 x 1920, where one unit is one pixel.
  void SetUp() override {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->SetLocalPosition({999, 999, 0});  // ignored: the canvas is the screen
    canvas->SetLocalScale({3, 3, 3});
  }
  // The position places the widget's pivot, measured from its parent; the pivot runs from 0 to 1
  // across the size, so the default puts the widget's centre there.
  GameObject* Widget(GameObject* parent, glm::vec3 pos, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject* w = world.CreateObject("w", parent);
    w->SetLocalPosition(pos);
    auto* rt = w->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return w;
  }
  // Corners are in canvas units from the screen's centre, with min at the bottom left. The
  // rectangle is asked for afresh on each call, so a test can change a widget and check again.
  void ExpectRect(const GameObject& w, glm::vec2 min, glm::vec2 max) {
    const CanvasRect r = world.System<UiSystem>().WidgetRect(w);
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
  }
  test::TestWorld world;
  GameObject* canvas = nullptr;
};

// The parent's scale of 2 applies to the child's offset as well as its size. The bar's left end is
// at 100 + 10 * 2 = 120 and its width is 50 * 2 = 100, giving 120 to 220; with a width of 25 it
// ends at 170.
TEST_F(WidgetRectTest, PivotParentOffsetAndScaleCount) {
  GameObject* parent = Widget(canvas, {100, 0, 0}, {10, 10});
  parent->SetLocalScale({2, 2, 1});
  GameObject* bar = Widget(parent, {10, 0, 0}, {50, 20}, {0.f, 0.5f});  // grows to the right from its left end
  ExpectRect(*parent, {90, -10}, {110, 10});
  ExpectRect(*bar, {120, -20}, {220, 20});
  bar->GetComponent<RectTransform>()->sizeDelta.x = 25;  // a shorter progress fill keeps its left end
  ExpectRect(*bar, {120, -20}, {170, 20});
}

// For a stretched widget sizeDelta is added to the parent's size instead of being the size. The
// inset is 1080 - 80 = 1000 wide and 2340 - 80 = 2260 high; moved up by 100, it runs from -1130 +
// 100 = -1030 to 1230.
TEST_F(WidgetRectTest, StretchedWidgetCoversTheWholeScreenOfAnyShape) {
  GameObject* background = Widget(canvas, {0, 0, 0}, {0, 0});
  background->GetComponent<RectTransform>()->stretch = true;
  ExpectRect(*background, {-540, -960}, {540, 960});
  world.System<UiSystem>().SetScreenSize(1080, 2340);
  ExpectRect(*background, {-540, -1170}, {540, 1170});
  GameObject* inset = Widget(background, {0, 100, 0}, {-80, -80});
  inset->GetComponent<RectTransform>()->stretch = true;
  ExpectRect(*inset, {-500, -1030}, {500, 1230});
}

TEST_F(WidgetRectTest, PressesLandWhereTheRectangleIsOnAScaledScreen) {
  GameObject* b = Widget(canvas, {0, -500, 0}, {400, 200});
  int clicks = 0;
  b->AddComponent<Button>()->onClick = [&] { ++clicks; };
  HeadlessInput input(world);
  input.SetScreenSize(540, 960);  // half size: the button spans x 170..370, y 680..780 in pixels
  // The first two taps lie one pixel inside opposite corners; the third is just left of the button
  // and the fourth just below it. A wrong scale or a y axis not turned over would change the
  // count.
  input.Tap(0, {171, 681});
  input.Tap(2, {369, 779});
  input.Tap(4, {169, 730});
  input.Tap(6, {270, 782});
  world.StepFrames(8);
  EXPECT_EQ(clicks, 2);
}

// The canvas that sorts on top is created first, so an order that merely followed creation would
// fail. Switching b off must take b1 out as well, although b1 itself is still active.
TEST(CanvasDrawOrder, ParentsBeforeChildrenLaterSiblingsOnTopHiddenSubtreesLeftOut) {
  test::TestWorld world;
  GameObject* top = world.CreateObject("top");
  top->AddComponent<Canvas>()->sortingOrder = 1;
  world.CreateObject("world object");  // not a canvas: not drawn as a widget
  GameObject* base = world.CreateObject("base");
  base->AddComponent<Canvas>();
  GameObject* a = world.CreateObject("a", base);
  world.CreateObject("a1", a);
  GameObject* b = world.CreateObject("b", base);
  world.CreateObject("b1", b);
  world.CreateObject("c", base);
  world.CreateObject("t1", top);
  b->SetActive(false);
  std::vector<GameObject*> order;
  world.System<UiSystem>().DrawOrder(order);
  std::vector<std::string> names;
  for (GameObject* o : order) names.push_back(o->name);
  EXPECT_EQ(names, (std::vector<std::string>{"base", "a", "a1", "c", "top", "t1"}));
}

}  // namespace
}  // namespace gs
