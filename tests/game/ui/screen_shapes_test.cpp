// The interface on phones and tablets of every shape, with and without
// safe-area insets, through every screen: the top bar keeps to the top of the
// safe area and the buttons below the launcher to its bottom, as far from
// that edge as on the 1080 x 1920 layout, none on another; panels and titles
// stay inside the safe area clear of both; every button shown is at least 48 dp each way,
// and a tap at its centre presses it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

struct ShapeCase {
  const char* what;
  glm::ivec2 size;
  float pixelRatio;
  SafeAreaInsets insets;  // left, top, right, bottom
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

// What a screen shows, by the place each widget keeps to.
struct Shown {
  const char* screen;
  std::vector<const char*> top, bottom, middle;
  std::vector<const char*> buttons;  // those a player can press there
};

class ScreenShapesTest : public test::GameSceneFixture, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  UiSystem& screen() { return world.System<UiSystem>(); }
  CanvasRect Rect(const char* name) { return screen().WidgetRect(widget(name)); }

  // Where the widget's centre is on the 1080 x 1920 screen with no insets,
  // the one the layout is drawn for (centres, as a grown touch target grows
  // about its centre).
  glm::vec2 LayoutCentre(const char* name) {
    const glm::ivec2 size(screen().ScreenWidth(), screen().ScreenHeight());
    const float ratio = screen().PixelRatio();
    const SafeAreaInsets insets = screen().Insets();
    screen().SetScreen({1080, 1920}, 1.f, {});
    const glm::vec2 centre = Rect(name).Center();
    screen().SetScreen(size, ratio, insets);
    return centre;
  }

  void ExpectInsideSafeArea(const char* name) {
    const CanvasRect r = Rect(name), safe = screen().SafeCanvasRect();
    const float e = 0.01f;
    EXPECT_TRUE(r.min.x >= safe.min.x - e && r.max.x <= safe.max.x + e && r.min.y >= safe.min.y - e &&
                r.max.y <= safe.max.y + e)
        << name << " leaves the safe area";
  }

  void ExpectApart(const char* a, const char* b) {
    const CanvasRect ra = Rect(a), rb = Rect(b);
    const bool overlap = ra.min.x < rb.max.x && rb.min.x < ra.max.x && ra.min.y < rb.max.y && rb.min.y < ra.max.y;
    EXPECT_FALSE(overlap) << a << " overlaps " << b;
  }

  // A real tap, with the button's handler stood in for so the screen stays.
  void ExpectATapAtTheCentrePresses(const char* name) {
    Button* button = widget(name).GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    const auto handler = button->onClick;
    int clicks = 0;
    button->onClick = [&clicks] { ++clicks; };
    const glm::vec2 at = screen().WidgetScreenRect(widget(name)).Center();
    Down(at.x, at.y);
    Step();
    Up(at.x, at.y);
    Step();
    button->onClick = handler;
    EXPECT_EQ(clicks, 1) << "a tap at the centre of " << name;
  }

  void Check(const Shown& s) {
    SCOPED_TRACE(s.screen);
    const CanvasRect safe = screen().SafeCanvasRect();
    for (const char* name : s.top) {
      ExpectInsideSafeArea(name);
      EXPECT_NEAR(safe.max.y - Rect(name).Center().y, 960.f - LayoutCentre(name).y, 0.05f) << name;
    }
    for (const char* name : s.bottom) {
      ExpectInsideSafeArea(name);
      EXPECT_NEAR(Rect(name).Center().y - safe.min.y, LayoutCentre(name).y + 960.f, 0.05f) << name;
    }
    for (const char* name : s.middle) {
      ExpectInsideSafeArea(name);
      for (const char* bar : s.top) ExpectApart(name, bar);
      for (const char* bar : s.bottom) ExpectApart(name, bar);
    }
    for (const char* a : s.top)
      for (const char* b : s.bottom) ExpectApart(a, b);
    for (size_t i = 0; i < s.top.size(); ++i)
      for (size_t j = i + 1; j < s.top.size(); ++j) ExpectApart(s.top[i], s.top[j]);
    const float ratio = screen().PixelRatio();
    for (const char* name : s.buttons) {
      const glm::vec2 dp = screen().WidgetScreenRect(widget(name)).Size() / ratio;
      EXPECT_GE(dp.y, UiSystem::kMinTouchDp - 1e-3f) << name << " is too low to touch";
      EXPECT_GE(dp.x, UiSystem::kMinTouchDp - 1e-3f) << name << " is too narrow to touch";
      ExpectATapAtTheCentrePresses(name);
    }
  }
};

TEST_P(ScreenShapesTest, EveryScreenKeepsToTheSafeAreaAndEveryButtonIsTouchable) {
  const ShapeCase& c = GetParam();
  screen().SetScreen(c.size, c.pixelRatio, c.insets);
  Load({{"Level", 45}, {"Education", 1}});  // the levels screen has pages either way of its second
  // The camera's drag unit is a quarter of the whole screen's width, insets or not.
  EXPECT_EQ(ui().maxWidth, static_cast<float>(c.size.x / 4));

  StepSeconds(1.1f);
  Check({"menu",
         {"settingButton", "moneyPanel", "levelText"},
         {"playButton", "levelsButton"},
         {},
         {"settingButton", "playButton", "levelsButton"}});
  ExpectApart("playButton", "levelsButton");
  Press("levelsButton");
  StepSeconds(0.6f);
  Press("levelsPrev");  // a full page, with pages either way
  Step();
  std::vector<std::string> cells;
  for (size_t i = 0; i < ui().levelCells.size(); ++i) cells.push_back("levelCell" + std::to_string(i));
  Shown levels{"levels",
               {"settingButton", "moneyPanel"},
               {},
               {"levelsPanel"},
               {"levelsFirst", "levelsPrev", "levelsNext", "levelsLast", "closeLevelsButton"}};
  for (const std::string& cell : cells) levels.buttons.push_back(cell.c_str());
  Check(levels);
  Press("closeLevelsButton");
  StepSeconds(0.6f);
  Press("settingButton");
  StepSeconds(0.6f);
  Check({"settings",
         {"settingButton", "moneyPanel"},
         {},
         {"settingPanel"},
         {"soundSwitch", "vibrateSwitch", "colorMarksSwitch", "soundRow", "vibrateRow", "colorMarksRow",
          "closeSettingsButton"}});
  Press("closeSettingsButton");
  StepSeconds(0.6f);

  Play();
  Check({"game", {"pauseButton", "progressBar", "levelText", "moneyPanel"}, {}, {}, {"pauseButton"}});
  Press("pauseButton");
  StepSeconds(0.7f);
  Check({"pause",
         {"pauseButton", "levelText", "moneyPanel"},
         {},
         {"pauseMenu"},
         {"pauseButton", "resumeButton", "menuButton", "restartButton"}});
  Press("resumeButton");
  StepSeconds(1.1f);
  controller().ShowGameOverUI();
  StepSeconds(1.f);
  Check({"game over", {"pauseButton", "moneyPanel"}, {"gameOverButton"}, {"gameOverTitle"}, {"gameOverButton"}});

  Press("gameOverButton");  // the same level again, from its menu
  StepSeconds(0.5f);
  Play();
  ui().HidePauseButton();  // as when the chest comes
  ui().ShowFinishUI();
  StepSeconds(1.f);
  Check({"finish", {"moneyPanel"}, {"finishButton"}, {"finishText"}, {"finishButton"}});
}

// Pixel ratios are the devices': a 1080 pixel wide phone is 360 to 412 dp wide.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapesTest,
    ::testing::Values(ShapeCase{"9:16 phone", {1080, 1920}, 3.f, {}},
                      ShapeCase{"9:16 phone under a status bar", {1080, 1920}, 3.f, {0, 72, 0, 0}},
                      ShapeCase{"9:19.5 phone", {1080, 2340}, 2.75f, {}},
                      ShapeCase{"9:19.5 phone with a notch and a home bar", {1080, 2340}, 2.75f, {0, 132, 0, 102}},
                      ShapeCase{"9:20 phone", {1080, 2400}, 2.625f, {}},
                      ShapeCase{"9:20 phone with a notch and a home bar", {1080, 2400}, 2.625f, {0, 132, 0, 102}},
                      ShapeCase{"3:4 tablet", {1536, 2048}, 2.f, {}},
                      ShapeCase{"3:4 tablet with its bars", {1536, 2048}, 2.f, {0, 48, 0, 40}},
                      // 320 dp wide: the targets grow beyond their layout.
                      ShapeCase{"small phone under a status bar", {640, 1136}, 2.f, {0, 40, 0, 0}},
                      ShapeCase{"the desktop window", {540, 960}, 1.f, {}},
                      ShapeCase{"a landscape window", {1280, 720}, 1.f, {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace gs
