// A screen's input: the mouse and touch fingers become queued touch events in
// screen pixels, and Escape and focus loss press a control only when pressing
// it would act.
#include "platform/input/screen_input.h"

#include <gtest/gtest.h>

#include "screen_input_fixture.h"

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

TEST_F(ScreenInputTest, EscapePressesTheFirstControlThatWouldAct) {
  input_.Escape();
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
  // The pause menu comes up over the pause button: Escape now resumes.
  pause_->GetComponent<Button>()->interactable = true;
  resume_->SetActive(true);
  GameObject* menu = world_.CreateObject("pauseMenu", canvas_);
  menu->AddComponent<RectTransform>()->stretch = true;
  menu->GetComponent<RectTransform>()->sizeDelta = glm::vec2(0.f);
  menu->AddComponent<Image>();
  resume_->SetParent(menu, true);
  input_.Escape();
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
  EXPECT_EQ(resumeClicks_, 1);
}

struct Hidden {
  const char* name;
  void (*hide)(GameObject& pause);
};

class EscapeIgnoredTest : public ScreenInputFixture, public ::testing::WithParamInterface<Hidden> {};

TEST_P(EscapeIgnoredTest, WhenThePauseButtonWouldNotAct) {
  GetParam().hide(*pause_);
  input_.Escape();
  world_.StepFrames(2);
  EXPECT_EQ(pauseClicks_, 0);
  EXPECT_TRUE(Queued().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeIgnoredTest,
    ::testing::Values(Hidden{"switchedOff", [](GameObject& b) { b.SetActive(false); }},
                      Hidden{"notInteractable", [](GameObject& b) { b.GetComponent<Button>()->interactable = false; }},
                      Hidden{"parkedOffScreen",
                             [](GameObject& b) {
                               b.SetLocalPosition({0.f, 3000.f, 0.f});
                             }},
                      Hidden{"coveredByAPanel",
                             [](GameObject& b) {
                               World& w = b.GetWorld();
                               GameObject* panel = w.CreateObject("finishPanel", b.Parent());
                               panel->AddComponent<RectTransform>()->stretch = true;
                               panel->GetComponent<RectTransform>()->sizeDelta = glm::vec2(0.f);
                               panel->AddComponent<Image>();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenInputTest, FocusLossPausesOnlyAfterTheScreenHadFocus) {
  input_.FocusLost();  // at start-up, before any focus
  world_.Step();
  EXPECT_EQ(pauseClicks_, 0);
  input_.FocusGained();
  input_.FocusLost();
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
}

TEST_F(ScreenInputTest, FocusLossNeverPausesAScriptedRun) {
  controls_.pauseOnFocusLoss = false;
  input_.FocusGained();
  input_.FocusLost();
  world_.Step();
  EXPECT_EQ(pauseClicks_, 0);
}

}  // namespace
}  // namespace gs::test
