// The window's input: mouse and touch become queued touch events in screen
// pixels, SDL's mouse copies of touches are dropped, and Escape and focus
// loss press a control only when pressing it would act.
#include "platform/backend/sdl/desktop_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "game/ui/game_scene_fixture.h"
#include "platform/backend/sdl/desktop_options.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Fixture with a bare world holding one canvas and two counting buttons. A test feeds made-up SDL
// events through Feed, then either reads the resulting touches with Queued or steps the world and
// looks at the click counters. The pause button starts active and the resume button inactive, so
// at first only pause can answer Escape.
class DesktopInputTest : public ::testing::Test {
 protected:
  DesktopInputTest() : input_(world_, options_) {
    world_.System<InputSystem>();
    world_.System<UiSystem>().SetScreenSize(540, 960);
    canvas_ = world_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
    pause_ = MakeButton("pauseButton", {-400.f, 850.f}, pauseClicks_);
    resume_ = MakeButton("resumeButton", {0.f, 0.f}, resumeClicks_);
    resume_->SetActive(false);
  }

  // `clicks` is captured by reference and read long after this returns, so pass a fixture member,
  // never a local.
  GameObject* MakeButton(const char* name, glm::vec2 at, int& clicks) {
    GameObject* b = world_.CreateObject(name, canvas_);
    b->SetLocalPosition({at, 0.f});
    b->AddComponent<RectTransform>()->sizeDelta = {160.f, 160.f};
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick = [&clicks] { ++clicks; };
    return b;
  }

  // Asks for events due up to 1000 frames ahead, so touches stamped for the current frame come out
  // without stepping the world.
  std::vector<TouchEvent> Queued() {
    std::vector<TouchEvent> out;
    world_.System<InputSystem>().Queue().TakeDue(world_.FrameCount() + 1000, out);
    return out;
  }

  // SDL_Event is a union: motion and button events keep their coordinates in different structs, so
  // the one matching `type` has to be filled. `which` is the mouse id, and SDL_TOUCH_MOUSEID there
  // marks a copy SDL made from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // Unlike the mouse, SDL gives finger positions as fractions of the window, 0 to 1.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
  }

  // Mouse points are scaled by 2 and finger fractions by 540 x 960, so each kind of event shows
  // its own conversion: mouse (10, 20) becomes (20, 40), finger (0.5, 0.25) becomes (270, 240).
  void Feed(const SDL_Event& e) { FeedSdlEvent(e, input_, {2.f, 2.f}, {540.f, 960.f}); }

  // Members are built in declaration order, and `input_` is constructed from `world_` and
  // `options_`, so it has to stay below them.
  test::TestWorld world_;
  DesktopOptions options_;
  DesktopInput input_;
  GameObject* canvas_ = nullptr;
  GameObject* pause_ = nullptr;
  GameObject* resume_ = nullptr;
  int pauseClicks_ = 0;
  int resumeClicks_ = 0;
};

TEST_F(DesktopInputTest, MouseIsFingerZeroInDrawablePixels) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Feed(Mouse(SDL_MOUSEMOTION, 30, 40));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 50, 60));
  const auto events = Queued();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, TouchEvent::Type::Down);
  EXPECT_EQ(events[0].position, glm::vec2(20.f, 40.f));  // window points times the high-DPI scale
  EXPECT_EQ(events[1].type, TouchEvent::Type::Move);
  EXPECT_EQ(events[2].type, TouchEvent::Type::Up);
  EXPECT_EQ(events[2].position, glm::vec2(100.f, 120.f));
  for (const auto& e : events) {
    EXPECT_EQ(e.finger, 0);
    EXPECT_EQ(e.frame, world_.FrameCount());
  }
}

// The copies sit at (135, 120), which doubles to (270, 240), the very pixel of the finger. Five
// events go in and two come out; a copy let through would show up in the count.
TEST_F(DesktopInputTest, TouchCountsOnceNotAgainAsTheMouseCopiesSdlMakesOfIt) {
  Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_TOUCH_MOUSEID));
  Feed(Mouse(SDL_MOUSEMOTION, 140, 120, SDL_TOUCH_MOUSEID));
  Feed(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 135, 120, SDL_TOUCH_MOUSEID));
  const auto events = Queued();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, TouchEvent::Type::Down);
  EXPECT_EQ(events[0].position, glm::vec2(270.f, 240.f));  // 0..1 of the drawable
  EXPECT_EQ(events[1].type, TouchEvent::Type::Up);
  EXPECT_EQ(events[0].finger, events[1].finger);
  EXPECT_NE(events[0].finger, 0);  // never mistaken for the mouse
}

// Of six events the two stray lifts vanish, leaving down 5, down 9, up 5, move 9. Only equality of
// the finger numbers is checked, so SDL's ids need not be the queued numbers.
TEST_F(DesktopInputTest, FingersKeepTheirNumbersAndStrayLiftsAreDropped) {
  Feed(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  Feed(Finger(SDL_FINGERDOWN, 9, 0.2f, 0.2f));
  Feed(Finger(SDL_FINGERUP, 5, 0.1f, 0.1f));
  Feed(Finger(SDL_FINGERMOTION, 9, 0.3f, 0.3f));
  Feed(Finger(SDL_FINGERUP, 1234, 0.3f, 0.3f));  // never went down
  Feed(Mouse(SDL_MOUSEBUTTONUP, 1, 1));          // nor did the mouse
  const auto events = Queued();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].finger, events[2].finger);
  EXPECT_EQ(events[1].finger, events[3].finger);
  EXPECT_NE(events[0].finger, events[1].finger);
}

TEST_F(DesktopInputTest, EscapePressesTheFirstControlThatWouldAct) {
  Feed(Escape());
  // The press is counted only once the world has stepped.
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
  // The pause menu comes up over the pause button: Escape now resumes.
  pause_->GetComponent<Button>()->interactable = true;
  resume_->SetActive(true);
  GameObject* menu = world_.CreateObject("pauseMenu", canvas_);
  // Stretched with a zero sizeDelta, the menu fills the canvas, and its Image covers the pause
  // button, which is still active and interactable.
  menu->AddComponent<RectTransform>()->stretch = true;
  menu->GetComponent<RectTransform>()->sizeDelta = glm::vec2(0.f);
  menu->AddComponent<Image>();
  // Moved under the menu so that the panel does not cover the resume button too.
  resume_->SetParent(menu, true);
  Feed(Escape());
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
  EXPECT_EQ(resumeClicks_, 1);
}

struct Hidden {
  const char* name;
  void (*hide)(GameObject& pause);
};

// WithParamInterface rather than TestWithParam, since the fixture already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class EscapeIgnoredTest : public DesktopInputTest, public ::testing::WithParamInterface<Hidden> {};

TEST_P(EscapeIgnoredTest, WhenThePauseButtonWouldNotAct) {
  GetParam().hide(*pause_);
  Feed(Escape());
  // Stepping first lets a wrongly queued press turn into a click; the empty queue afterwards shows
  // nothing is left waiting either.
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
                               // Still active and interactable, so position alone must rule it
                               // out.
                               b.SetLocalPosition({0.f, 3000.f, 0.f});
                             }},
                      Hidden{"coveredByAPanel",
                             [](GameObject& b) {
                               // The button itself is untouched here; a later sibling filling the
                               // same parent is what blocks it.
                               World& w = b.GetWorld();
                               GameObject* panel = w.CreateObject("finishPanel", b.Parent());
                               panel->AddComponent<RectTransform>()->stretch = true;
                               panel->GetComponent<RectTransform>()->sizeDelta = glm::vec2(0.f);
                               panel->AddComponent<Image>();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape in the game's own interface, where the pause button stays shown
// beside the pause menu: Escape pauses, and while paused it resumes.
class EscapeInGameTest : public test::GameSceneFixture {
 protected:
  EscapeInGameTest() : input_(world, options_) {}
  // Calls the input directly instead of going through an SDL key event, then steps so the press
  // takes effect.
  void Escape() {
    input_.Escape();
    Step();
  }
  DesktopOptions options_;
  DesktopInput input_;
};

TEST_F(EscapeInGameTest, PausesAndResumes) {
  Load();
  Play();
  Escape();
  EXPECT_FALSE(controller().isGame);
  Escape();  // the pause menu is still sliding in: nothing changes
  EXPECT_FALSE(controller().isGame);
  StepSeconds(0.7f);
  // Confirms the menu has reached its resting place, so a failure to resume below cannot be blamed
  // on the slide.
  ASSERT_EQ(widget("pauseMenu").LocalPosition(), ui().pauseMenuPos);
  Escape();
  EXPECT_TRUE(controller().isGame) << "resumed";
  StepSeconds(0.5f);
  Escape();
  EXPECT_FALSE(controller().isGame) << "paused again";
}

TEST_F(DesktopInputTest, FocusLossPausesOnlyAfterTheWindowHadFocus) {
  Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // at start-up, before any focus
  world_.Step();
  EXPECT_EQ(pauseClicks_, 0);
  Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  world_.Step();
  EXPECT_EQ(pauseClicks_, 1);
}

TEST_F(DesktopInputTest, FocusLossNeverPausesAScriptedRun) {
  // Changed after `input_` was built, so the setting has to be read when focus is lost, not copied
  // at construction.
  options_.pauseOnFocusLoss = false;
  Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  world_.Step();
  EXPECT_EQ(pauseClicks_, 0);
}

}  // namespace
}  // namespace gs
