/*
 * Builds the scene in the constructor; a test can then check the click counts or take the touch
 * events out of the world's input queue.
 */
#pragma once
// A screen with a pause button in the top corner and a hidden resume button,
// each counting its clicks, and the screen's input over it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input_system.h"
#include "platform/input/screen_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/test_world.h"

namespace gs::test {

class ScreenInputFixture : public ::testing::Test {
 protected:
  ScreenInputFixture() : input_(world_, controls_) {
    world_.System<InputSystem>();
    world_.System<UiSystem>().SetScreenSize(540, 960);
    canvas_ = world_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
    // At half a pixel a unit the centre is at pixel (270 - 200, 480 - 425) = (70, 55), and the
    // button is 80 pixels wide.
    pause_ = MakeButton("pauseButton", {-400.f, 850.f}, pauseClicks_);
    resume_ = MakeButton("resumeButton", {0.f, 0.f}, resumeClicks_);
    resume_->SetActive(false);
  }

  GameObject* MakeButton(const char* name, glm::vec2 at, int& clicks) {
    GameObject* b = world_.CreateObject(name, canvas_);
    b->SetLocalPosition({at, 0.f});
    b->AddComponent<RectTransform>()->sizeDelta = {160.f, 160.f};
    b->AddComponent<Image>();
    // The handler holds a reference, so the counter must outlive the button's last click.
    b->AddComponent<Button>()->onClick = [&clicks] { ++clicks; };
    return b;
  }

  std::vector<TouchEvent> Queued() {
    std::vector<TouchEvent> out;
    // Looks 1000 frames ahead, so events stamped for coming frames are returned too.
    world_.System<InputSystem>().Queue().TakeDue(world_.FrameCount() + 1000, out);
    return out;
  }

  TestWorld world_;
  ScreenControls controls_;
  // Declared after the world and controls because its constructor takes both.
  ScreenInput input_;
  GameObject* canvas_ = nullptr;
  GameObject* pause_ = nullptr;
  GameObject* resume_ = nullptr;
  int pauseClicks_ = 0;
  int resumeClicks_ = 0;
};

}  // namespace gs::test
