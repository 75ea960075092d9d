// The notice line in the game's interface: it shows what the notice channel
// holds over whatever screen is up, comes back after a scene load while the
// notice lives, is drawn last (over the screens) inside the safe area, and
// takes no presses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/notices.h"
#include "platform/ui/widgets.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

class NoticeLineTest : public test::GameSceneFixture {
 protected:
  std::string Line() { return widget("noticeLine").GetComponent<Text>()->text; }
};

TEST_F(NoticeLineTest, ShowsTheChannelsLineOverEveryScreenAndThroughASceneLoad) {
  Load();
  Notices& notices = world.System<Notices>();
  Step();
  EXPECT_EQ(Line(), "");
  notices.Hold("save", "Progress is not being saved (the disk is full); the game keeps trying");
  Step();
  EXPECT_EQ(Line(), "Progress is not being saved (the disk is full); the game keeps trying");

  Play();  // the game interface slides in; the line stays
  EXPECT_EQ(Line(), "Progress is not being saved (the disk is full); the game keeps trying");
  world.LoadSceneAsync(0);
  Step(2);
  EXPECT_EQ(Line(), "Progress is not being saved (the disk is full); the game keeps trying");

  notices.Clear("save");
  Step();
  EXPECT_EQ(Line(), "");
}

TEST_F(NoticeLineTest, IsDrawnOverTheScreensInsideTheSafeAreaAndLetsPressesThrough) {
  world.System<UiSystem>().SetScreen({1080, 2400}, 2.625f, {0.f, 132.f, 0.f, 102.f});
  Load();
  world.System<Notices>().Post("Your saved game was damaged and is kept aside; starting afresh");
  Step();
  UiSystem& ui = world.System<UiSystem>();
  std::vector<GameObject*> order;
  ui.DrawOrder(order);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back()->name, "noticeLine");
  const CanvasRect line = ui.WidgetRect(widget("noticeLine")), safe = ui.SafeCanvasRect();
  EXPECT_GE(line.min.y, safe.min.y);
  EXPECT_LE(line.max.y, safe.max.y);
  const glm::vec2 centre = ui.WidgetScreenRect(widget("noticeLine")).Center();
  GameObject* hit = ui.WidgetAt(centre);
  EXPECT_TRUE(hit == nullptr || hit->name != "noticeLine");
}

}  // namespace
}  // namespace gs
