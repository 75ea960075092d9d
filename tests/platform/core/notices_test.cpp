// The notice channel: the newest live notice is the one shown, a posted one
// goes after its time and a held one only when cleared, each is said once on
// the echo, and a listener (the page's line) hears every change.
#include "platform/core/notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace gs {
namespace {

class NoticesTest : public ::testing::Test {
 protected:
  NoticesTest() {
    notices.SetEcho([this](const std::string& line) { said.push_back(line); });
    notices.SetListener([this](const std::string& line) { heard.push_back(line); });
  }
  // kShownSeconds of frames: a posted notice shows through all of them.
  static constexpr int kShownFrames = static_cast<int>(Notices::kShownSeconds * World::kFramesPerSecond);

  test::TestWorld world;
  Notices& notices = world.System<Notices>();
  std::vector<std::string> said, heard;
};

TEST_F(NoticesTest, APostedNoticeShowsForItsTimeThenTheOneBeforeItIfStillLive) {
  notices.Hold("save", "Saves fail", "no room on /data");
  notices.Post("Your saved game was kept aside", "/data/prefs.json");
  EXPECT_EQ(notices.Current(), "Your saved game was kept aside");
  world.StepFrames(kShownFrames);
  EXPECT_EQ(notices.Current(), "Your saved game was kept aside");
  world.StepFrames(1);
  EXPECT_EQ(notices.Current(), "Saves fail") << "the held one stays";
  notices.Clear("save");
  EXPECT_EQ(notices.Current(), "");
  // Standard error gets the detail too; the screen never does.
  EXPECT_EQ(said, (std::vector<std::string>{"Saves fail (no room on /data)",
                                            "Your saved game was kept aside (/data/prefs.json)"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"Saves fail", "Your saved game was kept aside", "Saves fail", ""}));
  EXPECT_EQ(world.GetLog().Count("Saves fail (no room on /data)"), 1u);
}

TEST_F(NoticesTest, HoldingAgainChangesTheTextAndSaysOnlyWhatIsNew) {
  for (int i = 0; i < 3; ++i) notices.Hold("save", "Saves fail");
  notices.Hold("save", "Saves fail: the disk is full");
  EXPECT_EQ(notices.Current(), "Saves fail: the disk is full");
  EXPECT_EQ(said, (std::vector<std::string>{"Saves fail", "Saves fail: the disk is full"}));
  EXPECT_TRUE(notices.Holding("save"));
  notices.Clear("other");
  EXPECT_TRUE(notices.Holding("save"));
  notices.Clear("save");
  EXPECT_FALSE(notices.Holding("save"));
}

TEST_F(NoticesTest, AFloodOfPostedNoticesKeepsTheNewestOnly) {
  for (size_t i = 0; i < 3 * Notices::kMaxKept; ++i) notices.Post("notice " + std::to_string(i));
  const std::vector<std::string> live = notices.Live();
  ASSERT_EQ(live.size(), Notices::kMaxKept);
  EXPECT_EQ(live.back(), "notice " + std::to_string(3 * Notices::kMaxKept - 1));
  EXPECT_EQ(notices.Current(), live.back());
}

TEST(NoticesWithoutAnEcho, GoToStandardErrorThroughTheLog) {
  test::TestWorld world;  // its log's echo is off: Show still reaches standard error
  ::testing::internal::CaptureStderr();
  world.System<Notices>().Post("Progress is saved again");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Progress is saved again\n");
}

}  // namespace
}  // namespace gs
