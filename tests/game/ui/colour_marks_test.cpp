// Colour marks: "ColorMarks" = 1 has the renderer draw each colour's mark, read
// anew every frame; the marks ride on the jewels' renderers wherever the jewels
// go (the chain, the queue, a throw that joins the chain) and on the colour
// pointer.
#include <gtest/gtest.h>

#include <optional>

#include "game/rules/jewel_layout.h"
#include "game/scene/level_templates.h"
#include "game/spawn/spawn_script.h"
#include "game/ui/colour_marks_script.h"
#include "platform/render/marks.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_scene_fixture.h"

namespace gs::test {
namespace {

class ColourMarksTest : public GameSceneFixture {
 protected:
  bool MarksOn() { return world.System<MarkSwitch>().on; }

  // The mark on a chain or queue object's active colour model (0 for none).
  static int ShownMark(const GameObject& ball) { return ColourMarksScript::MarkOf(ball); }
};

struct StoredCase {
  const char* name;
  std::optional<int> stored;  // none: a first run, the key not there yet
  bool on;
};

class StoredSwitchTest : public ColourMarksTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSwitchTest, OnlyAStoredOneShowsTheMarks) {
  const StoredCase& c = GetParam();
  if (c.stored)
    Load({{"ColorMarks", *c.stored}});
  else
    Load({});
  Step();
  EXPECT_EQ(MarksOn(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredSwitchTest,
                         ::testing::Values(StoredCase{"first_run", std::nullopt, false}, StoredCase{"off", 0, false},
                                           StoredCase{"on", 1, true}, StoredCase{"another_value", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColourMarksTest, FlippingTheKeyShowsOrHidesTheMarksFromTheNextFrame) {
  Load();
  Play();
  Step();
  ASSERT_FALSE(MarksOn());
  prefs().SetInt("ColorMarks", 1);
  Step();
  EXPECT_TRUE(MarksOn());
  prefs().SetInt("ColorMarks", 0);
  Step();
  EXPECT_FALSE(MarksOn());
}

// The mark is the colour's: on every jewel built and every ball supplied, each
// painted over with its colour, and on a thrown jewel that joins the chain.
class CarriedMarkTest : public ColourMarksTest, public ::testing::WithParamInterface<int> {
 protected:
  void ExpectOwnMarks() {
    for (const auto& entry : controller().ballsList)
      if (entry.activeNum >= 0) ExpectOwnMark(*entry.ball);
    for (const ObjectRef& ball : controller().thrownBallsList) ExpectOwnMark(*ball);
  }
  static void ExpectOwnMark(const GameObject& ball) {
    const int c = ActiveColourModel(ball);
    ASSERT_GE(c, 0) << ball.name;
    EXPECT_EQ(ShownMark(ball), kColourMarks[c]) << ball.name << " of colour " << c;
  }
};

TEST_P(CarriedMarkTest, EveryJewelCarriesItsColoursMarkThroughPaintingAndThrows) {
  Load({{"Level", GetParam()}});
  Play();
  ExpectOwnMarks();
  const size_t before = controller().ballsList.size();
  for (int i = 0; i < 10 && controller().ballsList.size() == before; ++i) {
    controller().ThrowJewel();
    StepSeconds(1.f);
  }
  ASSERT_NE(controller().ballsList.size(), before) << "no throw joined the chain";
  ExpectOwnMarks();
}

// The first level (two colours, nothing in the way of a throw) and one with
// all six colours.
INSTANTIATE_TEST_SUITE_P(Levels, CarriedMarkTest, ::testing::Values(1, 75));

}  // namespace
}  // namespace gs::test
