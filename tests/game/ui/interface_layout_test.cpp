// The interface's layout: every widget the controller needs exists under its
// field's name, stands on the phone's canvas at home, and every control is
// bound; a broken layout file stops the build with a message naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/scene/interface_scene.h"
#include "game/scene/tuning_reader.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_surface.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

// Checks the built interface against the controller's expectations. The fixture tests load the
// game scene, then walk hand-kept tables that pair a widget's name with a pointer to a
// MenuUIScript member, so one loop can read the field and look up the widget. UiSystem then
// answers the questions of geometry, touch and draw order. The last test needs no scene: it builds
// from a spoiled copy of the layout file and expects a TuningError.
class LayoutTest : public test::GameSceneFixture {};

// Nothing enumerates the controller's fields, so a new ObjectRef is covered only once it has a row
// in the table.
TEST_F(LayoutTest, FieldsHoldTheWidgetsNamedAfterThem) {
  Load();
  const struct {
    const char* name;
    ObjectRef MenuUIScript::*field;
  } fields[] = {
      {"settingButton", &MenuUIScript::settingButton},
      {"pauseButton", &MenuUIScript::pauseButton},
      {"pauseMenu", &MenuUIScript::pauseMenu},
      {"playButton", &MenuUIScript::playButton},
      {"playPanel", &MenuUIScript::playPanel},
      {"finishPanel", &MenuUIScript::finishPanel},
      {"finishButton", &MenuUIScript::finishButton},
      {"finishText", &MenuUIScript::finishText},
      {"gameOverPanel", &MenuUIScript::gameOverPanel},
      {"gameOverButton", &MenuUIScript::gameOverButton},
      {"settingPanel", &MenuUIScript::settingPanel},
      {"soundCircle", &MenuUIScript::soundCircle},
      {"vibrateCircle", &MenuUIScript::vibrateCircle},
      {"levelText", &MenuUIScript::levelText},
      {"progressBar", &MenuUIScript::progressBar},
      {"moneyPanel", &MenuUIScript::moneyPanel},
      {"moneyText", &MenuUIScript::moneyText},
      {"progressRect", &MenuUIScript::progressRect},
      {"soundText", &MenuUIScript::soundText},
      {"vibrateText", &MenuUIScript::vibrateText},
      {"colorMarksCircle", &MenuUIScript::colorMarksCircle},
      {"colorMarksText", &MenuUIScript::colorMarksText},
  };
  for (const auto& f : fields) {
    // Asserted rather than expected, because the next line dereferences the reference.
    ASSERT_TRUE(ui().*(f.field)) << f.name;
    EXPECT_EQ((ui().*(f.field))->name, f.name);
  }
  // The shadow is held to its place, the first child of levelText, and not to a name.
  EXPECT_EQ(ui().leveltTextShadow.get(), ui().levelText->GetChild(0));
  // With no cells the loop below would pass without checking anything.
  ASSERT_FALSE(ui().levelCells.empty());
  for (size_t i = 0; i < ui().levelCells.size(); ++i) {
    ASSERT_TRUE(ui().levelCells[i]) << i;
    EXPECT_EQ(ui().levelCells[i]->name, "levelCell" + std::to_string(i));
  }
}

TEST_F(LayoutTest, EveryControlIsBoundAndEveryWidgetStandsOnTheCanvasAtHome) {
  Load();
  UiSystem& uiSystem = world.System<UiSystem>();
  // The first cell and cell 19 stand in for the level grid; the cells between them are not looked
  // at here.
  for (const char* name :
       {"playButton",          "settingButton", "pauseButton",       "resumeButton",     "menuButton",  "restartButton",
        "closeSettingsButton", "soundSwitch",   "vibrateSwitch",     "colorMarksSwitch", "soundRow",    "vibrateRow",
        "colorMarksRow",       "finishButton",  "gameOverButton",    "levelsButton",     "levelsFirst", "levelsPrev",
        "levelsNext",          "levelsLast",    "closeLevelsButton", "levelCell0",       "levelCell19"}) {
    auto* button = widget(name).GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->onClick) << name;
  }
  auto* surface = widget("playPanel").GetComponent<TouchSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->onPress && surface->onRelease);
  const struct {
    const char* name;
    glm::vec3 MenuUIScript::*home;
  } moving[] = {
      {"playButton", &MenuUIScript::playButtonPos},         {"settingButton", &MenuUIScript::settingButtonPos},
      {"pauseButton", &MenuUIScript::pauseButtonPos},       {"pauseMenu", &MenuUIScript::pauseMenuPos},
      {"settingPanel", &MenuUIScript::settingPanelPos},     {"levelText", &MenuUIScript::levelTextPos},
      {"moneyPanel", &MenuUIScript::moneyPanelPos},         {"progressBar", &MenuUIScript::progressBarPos},
      {"finishText", &MenuUIScript::finishTextPos},         {"finishButton", &MenuUIScript::finishButtonPos},
      {"gameOverButton", &MenuUIScript::gameOverButtonPos}, {"levelsButton", &MenuUIScript::levelsButtonPos},
      {"levelsPanel", &MenuUIScript::levelsPanelPos}};
  for (const auto& [name, home] : moving) {
    // These widgets slide to and from their homes (a hidden play button waits 2000 units below its
    // own), so each is put home before it is measured.
    widget(name).SetLocalPosition(ui().*home);
    const CanvasRect r = uiSystem.WidgetRect(widget(name));
    // Canvas coordinates start at the centre of a 1080 by 1920 area, hence 540 and 960 either way.
    // A rect 200 wide centred at x = 440 ends exactly at 540 and passes; at 441 it fails.
    EXPECT_GE(r.min.x, -540.f) << name;
    EXPECT_LE(r.max.x, 540.f) << name;
    EXPECT_GE(r.min.y, -960.f) << name;
    EXPECT_LE(r.max.y, 960.f) << name;
    // A widget with no width or no height would pass the four bounds above, but its area is 0.
    EXPECT_GT(r.Size().x * r.Size().y, 0.f) << name;
  }
}

TEST_F(LayoutTest, TheTouchSurfaceTakesPressesBetweenTheControls) {
  Load();
  Play();
  UiSystem& uiSystem = world.System<UiSystem>();
  // WidgetAt takes screen points, not the centred canvas coordinates that WidgetRect returns.
  for (glm::vec2 p : {glm::vec2(540.f, 1000.f), glm::vec2(100.f, 1500.f), glm::vec2(980.f, 600.f)})
    EXPECT_EQ(uiSystem.WidgetAt(p), &widget("playPanel")) << p.x << "," << p.y;
  const CanvasRect pause = uiSystem.WidgetRect(widget("pauseButton"));
  // The button's centre is in canvas units and has to be converted before the hit test.
  EXPECT_EQ(uiSystem.WidgetAt(uiSystem.CanvasToScreen(pause.Center())), &widget("pauseButton"));
}

// The end screens dim what lies under their overlays; the coin panel (the
// coin just earned, its icon and its count) is drawn above them.
TEST_F(LayoutTest, TheCoinPanelIsDrawnAboveTheEndScreensDimming) {
  Load();
  Play();
  ui().ShowFinishUI();
  controller().ShowGameOverUI();  // both overlays on at once: the coin stays above either
  Step();
  std::vector<GameObject*> order;
  // Widgets are listed from back to front, so a larger index means drawn later, on top.
  world.System<UiSystem>().DrawOrder(order);
  auto at = [&](const char* name) {
    const auto it = std::find(order.begin(), order.end(), &widget(name));
    // A missing widget gets the index one past the end, which would rank a missing coin above
    // every overlay; this check is what catches it.
    EXPECT_NE(it, order.end()) << name << " is not drawn";
    return it - order.begin();
  };
  for (const char* coin : {"moneyPanel", "coinIcon", "moneyText", "moneyTextShadow"})
    for (const char* overlay : {"finishPanel", "gameOverPanel", "finishButton", "gameOverButton"})
      EXPECT_GT(at(coin), at(overlay)) << coin << " under " << overlay;
}

TEST(LayoutFileTest, AWrongOrMissingValueNamesTheFileAndTheField) {
  const struct {
    const char* section;
    const char* field;
    nlohmann::json value;  // null: removed
  } cases[] = {{"playButton", "position", nullptr},
               {"progressRect", "size", nlohmann::json::array({600, -28})},
               {"colors", "text", "white"},
               {"finishButton", "label", 7}};
  for (const auto& c : cases) {
    // Parsed afresh for each case, so that the error can only come from this case's field and not
    // from one spoiled earlier.
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(AssetsDir() + "/tuning/interface.json"));
    if (c.value.is_null())
      doc[c.section].erase(c.field);
    else
      doc[c.section][c.field] = c.value;
    // A new world per case keeps whatever was built before the throw out of the next one.
    test::TestWorld world;
    const std::string field = std::string(c.section) + "." + c.field;
    try {
      BuildInterface(world, TuningReader(doc, "interface.json"));
      // Reached only when the build returns normally, that is, when the bad value went unnoticed.
      ADD_FAILURE() << field << " accepted";
    } catch (const TuningError& e) {
      EXPECT_NE(std::string(e.what()).find("interface.json"), std::string::npos) << e.what();
      // The message must give the full path, such as "finishButton.label" for the last case.
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gs
