// A screen's input: the mouse and touch fingers become queued touch events in
// screen pixels, a cancelled touch ends without a click, and the back key and
// focus loss reach the app's handlers.
#include "platform/input/screen_input.h"

#include <gtest/gtest.h>

#include "support/screen_input_fixture.h"

namespace gs::test {
namespace {

using ScreenInputTest = ScreenInputFixture;

TEST_F(ScreenInputTest, MouseIsFingerZero) {
  input_.MouseDown({20.f, 40.f});
  input_.MouseDown({21.f, 41.f});  // already down
  input_.MouseMove({60.f, 80.f});
  input_.MouseUp({100.f, 120.f});
  const auto events = Queued();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, TouchEvent::Type::Down);
  EXPECT_EQ(events[0].position, glm::vec2(20.f, 40.f));
  EXPECT_EQ(events[1].type, TouchEvent::Type::Move);
  EXPECT_EQ(events[2].type, TouchEvent::Type::Up);
  EXPECT_EQ(events[2].position, glm::vec2(100.f, 120.f));
  for (const auto& e : events) {
    EXPECT_EQ(e.finger, 0);
    EXPECT_EQ(e.frame, world_.FrameCount());
  }
}

TEST_F(ScreenInputTest, FingersKeepTheirNumbersAndStrayLiftsAreDropped) {
  input_.FingerDown(5, {54.f, 96.f});
  input_.FingerDown(9, {108.f, 192.f});
  input_.FingerUp(5, {54.f, 96.f});
  input_.FingerMove(9, {162.f, 288.f});
  input_.FingerUp(1234, {162.f, 288.f});  // never went down
  input_.MouseUp({1.f, 1.f});             // nor did the mouse
  const auto events = Queued();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].finger, events[2].finger);
  EXPECT_EQ(events[1].finger, events[3].finger);
  EXPECT_NE(events[0].finger, events[1].finger);
  for (const auto& e : events) EXPECT_NE(e.finger, 0) << "a finger is never mistaken for the mouse";
}

// The back key and the player's absence go to the app's handlers, not to
// whichever button stands where: the app answers them by its screens.
class AppEventsTest : public ScreenInputFixture {
 protected:
  AppEventsTest() {
    InputSystem& input = world_.System<InputSystem>();
    input.SetBackHandler([this] {
      ++backs_;
      return takeBack_;
    });
    input.SetAwayHandler([this] { ++aways_; });
    input.SetBackAnswered(
        [this](const TouchEvent& e, bool taken) { answers_.push_back(e.name + (taken ? "+" : "-")); });
  }
  int backs_ = 0, aways_ = 0;
  bool takeBack_ = true;
  std::vector<std::string> answers_;
};

TEST_F(AppEventsTest, BackReachesTheAppAndItsAnswerIsTold) {
  input_.Escape();
  input_.Back("history");
  world_.Step();
  takeBack_ = false;  // the app's first screen: nothing to go back to
  input_.Back("history");
  world_.Step();
  EXPECT_EQ(backs_, 3);
  EXPECT_EQ(answers_, (std::vector<std::string>{"Escape+", "history+", "history-"}));
  EXPECT_EQ(pauseClicks_ + resumeClicks_, 0) << "no button is pressed for it";
}

TEST_F(AppEventsTest, FocusLossIsAbsenceOnlyAfterTheScreenHadFocus) {
  input_.FocusLost();  // at start-up, before any focus
  world_.Step();
  EXPECT_EQ(aways_, 0);
  input_.FocusGained();
  input_.FocusLost();
  world_.Step();
  EXPECT_EQ(aways_, 1);
  input_.Unseen();  // the picture lost: focus or not
  world_.Step();
  EXPECT_EQ(aways_, 2);
  EXPECT_EQ(pauseClicks_, 0) << "the pause button is the app's to press";
}

TEST_F(AppEventsTest, AScriptedRunNeverPausesForAbsence) {
  controls_.pauseOnFocusLoss = false;
  input_.FocusGained();
  input_.FocusLost();
  input_.Unseen();
  world_.Step();
  EXPECT_EQ(aways_, 0);
}

TEST_F(AppEventsTest, WithoutAnAppBackIsNotTaken) {
  world_.System<InputSystem>().SetBackHandler(nullptr);
  input_.Escape();
  world_.Step();
  EXPECT_EQ(answers_, (std::vector<std::string>{"Escape-"}));
}

// A touch the system cancels ends the press where it is: the button under
// it is not clicked, and the finger's later lift (if any comes) is no one's.
TEST_F(ScreenInputTest, ACancelledTouchClicksNothing) {
  const glm::vec2 onPause = world_.System<UiSystem>().CanvasToScreen({-400.f, 850.f});
  input_.FingerDown(3, onPause);
  world_.Step();
  input_.FingerCancel(3, onPause);
  input_.FingerUp(3, onPause);      // already ended
  input_.FingerCancel(8, onPause);  // never went down
  world_.Step();
  EXPECT_EQ(pauseClicks_, 0);
  EXPECT_EQ(world_.System<UiSystem>().PressedWidget(), nullptr);
  EXPECT_FALSE(world_.System<UiSystem>().IsPointerDown());
  input_.FingerDown(4, onPause);  // the next touch is a touch like any other
  input_.FingerUp(4, onPause);
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
}

}  // namespace
}  // namespace gs::test
