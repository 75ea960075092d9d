/*
 * Translates SDL events, one per call, into calls on ScreenInput and returns whether the event was
 * used. It keeps no state between calls: the caller passes in both scales each time, because mouse
 * and finger positions arrive in different units and both must reach ScreenInput as drawable
 * pixels.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include "platform/input/screen_input.h"

namespace gs {

bool FeedSdlEvent(const SDL_Event& event, ScreenInput& input, glm::vec2 pointScale, glm::vec2 drawable) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Returning false leaves other buttons, and the mouse copies of touches, unclaimed.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      const glm::vec2 px = glm::vec2(event.button.x, event.button.y) * pointScale;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.MouseDown(px);
      else
        input.MouseUp(px);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.MouseMove(glm::vec2(event.motion.x, event.motion.y) * pointScale);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fractions of the window times its pixels: a finger at (0.5, 0.25) on a 1080x1920 drawable
      // is at pixel (540, 480).
      const glm::vec2 px = glm::vec2(event.tfinger.x, event.tfinger.y) * drawable;
      const auto id = static_cast<int64_t>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN)
        input.FingerDown(id, px);
      else if (event.type == SDL_FINGERMOTION)
        input.FingerMove(id, px);
      else
        input.FingerUp(id, px);
      return true;
    }
    case SDL_KEYDOWN:
      // Escape, and a phone's back button where SDL runs on one.
      if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat) {
        // A key held down sends repeats, which the condition refuses, so one press gives one
        // Escape.
        input.Escape();
        return true;
      }
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        input.FocusGained();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.FocusLost();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace gs
