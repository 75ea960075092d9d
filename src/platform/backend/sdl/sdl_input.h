#pragma once
// SDL's events as the screen's input: the left mouse button, touch-screen
// fingers, Escape, and the window's focus. Mouse events that SDL synthesises
// from touches are dropped, so a tap never counts twice.
#include <glm/glm.hpp>

union SDL_Event;

namespace gs {

class ScreenInput;

// Feeds one SDL event to the input. `pointScale` turns window points into
// drawable pixels (high-DPI screens), `drawable` is the drawable size for
// touch coordinates, which SDL gives as 0..1. Returns whether the event was input.
bool FeedSdlEvent(const SDL_Event& event, ScreenInput& input, glm::vec2 pointScale, glm::vec2 drawable);

}  // namespace gs
