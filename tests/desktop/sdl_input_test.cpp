// The window's SDL events as the screen's input: mouse positions scaled from
// window points to drawable pixels, touches counted once and never again as
// the mouse copies SDL makes of them, and the Escape key and the window's
// focus reaching the app.
#include "platform/backend/sdl/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "support/screen_input_fixture.h"

namespace gs::test {
namespace {

class SdlInputTest : public ScreenInputFixture {
 protected:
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
  static SDL_Event Escape(bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

  void Feed(const SDL_Event& e) { FeedSdlEvent(e, input_, {2.f, 2.f}, {540.f, 960.f}); }
};

TEST_F(SdlInputTest, MouseIsFingerZeroInDrawablePixels) {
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

TEST_F(SdlInputTest, TouchCountsOnceNotAgainAsTheMouseCopiesSdlMakesOfIt) {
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

TEST_F(SdlInputTest, EscapeKeyAndFocusLossReachTheApp) {
  int backs = 0, aways = 0;
  world_.System<InputSystem>().SetBackHandler([&backs] { return ++backs > 0; });
  world_.System<InputSystem>().SetAwayHandler([&aways] { ++aways; });
  Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // at start-up, before any focus
  Feed(Escape());
  Feed(Escape(/*repeat=*/true));  // a key held down counts once
  world_.Step();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(aways, 0);
  Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  world_.Step();
  EXPECT_EQ(aways, 1);
  EXPECT_EQ(pauseClicks_, 0);
}

}  // namespace
}  // namespace gs::test
