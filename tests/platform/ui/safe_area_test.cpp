// Screens with safe-area insets and pixel ratios: where the safe area lies on
// the canvas, where anchored widgets are drawn and touched, and the least
// size of a touch target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "platform/backend/headless/headless_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_surface.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/test_world.h"

namespace gs {
namespace {

void ExpectVec(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

struct SafeAreaCase {
  const char* what;
  glm::ivec2 size;
  SafeAreaInsets insets;  // left, top, right, bottom
  float scale;
  CanvasRect safe;
  glm::vec2 top, centre, bottom;  // AnchorOffset of each
};
void PrintTo(const SafeAreaCase& c, std::ostream* os) { *os << c.what; }

class SafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {
 protected:
  test::TestWorld world;
};

TEST_P(SafeAreaTest, TheSafeAreaOnTheCanvasAndWhereEachAnchorKeepsTo) {
  const SafeAreaCase& c = GetParam();
  UiSystem& ui = world.System<UiSystem>();
  ui.SetScreen(c.size, 2.f, c.insets);
  EXPECT_NEAR(ui.CanvasScale(), c.scale, 1e-5f);
  ExpectVec(ui.SafeCanvasRect().min, c.safe.min, "safe area, lower left");
  ExpectVec(ui.SafeCanvasRect().max, c.safe.max, "safe area, upper right");
  ExpectVec(ui.AnchorOffset(Anchor::Top), c.top, "top");
  ExpectVec(ui.AnchorOffset(Anchor::Centre), c.centre, "centre");
  ExpectVec(ui.AnchorOffset(Anchor::Inherit), c.centre, "inherit, right under the canvas");
  ExpectVec(ui.AnchorOffset(Anchor::Bottom), c.bottom, "bottom");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(
        SafeAreaCase{
            "the layout's own screen", {1080, 1920}, {}, 1.f, {{-540, -960}, {540, 960}}, {0, 0}, {0, 0}, {0, 0}},
        // One pixel a unit; the safe area runs from 102 - 1200 to 1200 - 132.
        SafeAreaCase{"a 9:20 phone with a notch and a home bar",
                     {1080, 2400},
                     {0, 132, 0, 102},
                     1.f,
                     {{-540, -1098}, {540, 1068}},
                     {0, 108},
                     {0, -15},
                     {0, -138}},
        // Safe height 1960 < 1680 x 1536 / 1080: 1960 / 1680 = 7/6 pixels a unit.
        SafeAreaCase{"a 3:4 tablet with bars is scaled by its safe height",
                     {1536, 2048},
                     {0, 48, 0, 40},
                     7.f / 6.f,
                     {{-658.29f, -843.43f}, {658.29f, 836.57f}},
                     {0, -123.43f},
                     {0, -3.43f},
                     {0, 116.57f}},
        // A phone on its side, the notch on the left: 1080 / 1680 pixels a
        // unit; the safe area's centre is 66 pixels right of the screen's.
        SafeAreaCase{"a landscape phone with a notch on the left",
                     {2400, 1080},
                     {132, 0, 0, 0},
                     1080.f / 1680.f,
                     {{-1661.33f, -840}, {1866.67f, 840}},
                     {102.67f, -120},
                     {102.67f, 0},
                     {102.67f, 120}}),
    [](const ::testing::TestParamInfo<SafeAreaCase>& info) { return "case" + std::to_string(info.index); });

TEST(SafeAreaScreen, ImpossibleValuesAreCutBackToAUsableScreen) {
  test::TestWorld world;
  UiSystem& ui = world.System<UiSystem>();
  ui.SetScreen({100, 100}, 0.f, {300, -5, 300, 300});
  EXPECT_EQ(ui.PixelRatio(), 1.f);
  EXPECT_EQ(ui.Insets(), (SafeAreaInsets{99, 0, 0, 99}));  // a pixel of safe area each way
  EXPECT_GT(ui.CanvasScale(), 0.f);
  EXPECT_GT(ui.SafeCanvasRect().Size().x, 0.f);
  ui.SetScreen({100, 100}, std::numeric_limits<float>::quiet_NaN(), {});
  EXPECT_EQ(ui.PixelRatio(), 1.f);
  // A new size keeps the ratio and the insets.
  ui.SetScreen({1080, 2400}, 3.f, {0, 132, 0, 102});
  ui.SetScreenSize(1080, 2340);
  EXPECT_EQ(ui.PixelRatio(), 3.f);
  EXPECT_EQ(ui.Insets(), (SafeAreaInsets{0, 132, 0, 102}));
}

// A top bar on a 9:20 phone with a notch and a home bar (one pixel a unit;
// the top anchor moves widgets up 108, the bottom one down 138, the centre
// one down 15; see the table above).
class AnchoredWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.System<UiSystem>().SetScreen({1080, 2400}, 1.f, {0, 132, 0, 102});
    input.emplace(world);
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    pause = AddButton("pause", canvas, {-430, 860}, {144, 144}, Anchor::Top);
    Widget("icon", pause, {0, 0}, {84, 84});
    Widget("hint", pause, {0, -100}, {300, 60})->GetComponent<RectTransform>()->anchor = Anchor::Centre;
    play = AddButton("play", canvas, {0, -620}, {600, 210}, Anchor::Bottom);
    background = Widget("background", canvas, {0, 0}, {0, 0});
    background->GetComponent<RectTransform>()->stretch = true;
    background->GetComponent<RectTransform>()->anchor = Anchor::Top;
  }
  GameObject* Widget(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* w = world.CreateObject(name, parent);
    w->SetLocalPosition({pos, 0.f});
    w->AddComponent<RectTransform>()->sizeDelta = size;
    return w;
  }
  GameObject* AddButton(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size, Anchor anchor) {
    GameObject* w = Widget(name, parent, pos, size);
    w->GetComponent<RectTransform>()->anchor = anchor;
    w->AddComponent<Image>();
    w->AddComponent<Button>()->onClick = [this, n = std::string(name)] { clicked += n + " "; };
    return w;
  }
  glm::vec2 Centre(const char* name) { return ui().WidgetRect(*world.Find(name)).Center(); }
  UiSystem& ui() { return world.System<UiSystem>(); }
  void TapAtPixel(glm::vec2 px) {
    input->Tap(world.FrameCount(), px);
    world.StepFrames(2);
  }

  test::TestWorld world;
  std::optional<HeadlessInput> input;
  GameObject* canvas = nullptr;
  GameObject* pause = nullptr;
  GameObject* play = nullptr;
  GameObject* background = nullptr;
  std::string clicked;
};

TEST_F(AnchoredWidgetsTest, WidgetsAreDrawnAtTheirAnchorWhileTheirPositionsStayAsLaidOut) {
  ExpectVec(Centre("pause"), {-430, 968}, "the top bar: 100 below the safe top, as below the layout's top");
  ExpectVec(Centre("icon"), {-430, 968}, "a part moves with its widget");
  ExpectVec(Centre("hint"), {-430, 745}, "a part with an anchor of its own keeps to that");
  ExpectVec(Centre("play"), {0, -758}, "the play button: 340 above the safe bottom");
  const CanvasRect full = ui().WidgetRect(*background);
  ExpectVec(full.min, {-540, -1200}, "a stretched widget covers the screen, insets too");
  ExpectVec(full.max, {540, 1200}, "a stretched widget covers the screen, insets too");
  EXPECT_EQ(pause->LocalPosition(), glm::vec3(-430, 860, 0));
  // Hidden 2000 units above its home, it is off screen on this screen too.
  pause->SetLocalPosition({-430, 2860, 0});
  EXPECT_EQ(ui().NamedPressRefusal("pause"), "off screen");
}

TEST_F(AnchoredWidgetsTest, TouchesFindWidgetsWhereTheyAreDrawn) {
  // In pixels: x = 540 + canvas x, y = 1200 - canvas y.
  TapAtPixel({110, 340});  // where the layout alone would put the pause button: above it now
  EXPECT_EQ(clicked, "");
  TapAtPixel({110, 232});  // its drawn centre
  TapAtPixel({540, 1958});
  EXPECT_EQ(clicked, "pause play ");
  const CanvasRect px = ui().WidgetScreenRect(*pause);
  ExpectVec(px.min, {38, 160}, "the pause button's top left pixel");
  ExpectVec(px.max, {182, 304}, "the pause button's bottom right pixel");
  EXPECT_EQ(ui().NamedPressRefusal("pause"), "");
  EXPECT_TRUE(ui().PressNamed("play"));
}

struct TouchSizeCase {
  const char* what;
  float pixelRatio;
  glm::vec2 size;
  bool button;
  CanvasRect drawn;  // canvas units; the widget stands at (0, -500), pivot at its bottom middle
};
void PrintTo(const TouchSizeCase& c, std::ostream* os) { *os << c.what; }

class TouchSizeTest : public ::testing::TestWithParam<TouchSizeCase> {};

// 48 dp on the layout's own screen (a unit a pixel): 48 units at one pixel a
// point, 144 at three.
TEST_P(TouchSizeTest, TouchTargetsAreDrawnAndTouchedAtLeast48DpEachWay) {
  const TouchSizeCase& c = GetParam();
  test::TestWorld world;
  world.System<UiSystem>().SetScreen({1080, 1920}, c.pixelRatio, {});
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* w = world.CreateObject("w", canvas);
  w->SetLocalPosition({0, -500, 0});
  auto* rect = w->AddComponent<RectTransform>();
  rect->sizeDelta = c.size;
  rect->pivot = {0.5f, 0.f};
  w->AddComponent<Image>();
  int clicks = 0;
  if (c.button) w->AddComponent<Button>()->onClick = [&] { ++clicks; };
  const CanvasRect r = world.System<UiSystem>().WidgetRect(*w);
  ExpectVec(r.min, c.drawn.min, "lower left");
  ExpectVec(r.max, c.drawn.max, "upper right");
  // A tap just inside the drawn rectangle's top right corner.
  HeadlessInput input(world);
  input.Tap(0, world.System<UiSystem>().CanvasToScreen(c.drawn.max - glm::vec2(1.f)));
  world.StepFrames(2);
  EXPECT_EQ(clicks, c.button ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TouchSizeTest,
    ::testing::Values(
        TouchSizeCase{"a small button grows about its pivot", 3.f, {300, 60}, true, {{-150, -500}, {150, -356}}},
        TouchSizeCase{"a narrow one grows both ways", 3.f, {40, 40}, true, {{-72, -500}, {72, -356}}},
        TouchSizeCase{"at one pixel a point it is big enough", 1.f, {300, 60}, true, {{-150, -500}, {150, -440}}},
        TouchSizeCase{"a big button keeps its size", 3.f, {600, 210}, true, {{-300, -500}, {300, -290}}},
        TouchSizeCase{"a picture takes no touch and keeps its size", 3.f, {40, 40}, false, {{-20, -500}, {20, -460}}}),
    [](const ::testing::TestParamInfo<TouchSizeCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace gs
