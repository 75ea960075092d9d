#pragma once
// Touches for the platform's tests, from a list instead of a screen: it sets
// the screen size the events were made for and hands the events to the
// world's input queue, which delivers each at the start of its frame. The
// game's headless runs need none of it: the session driver queues an input
// script's touches and the built-in player its own (backend.h).
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/touch_event.h"

namespace gs {

class HeadlessInput {
 public:
  explicit HeadlessInput(World& world) : world_(world) {}

  void SetScreenSize(int width, int height);
  void Feed(const std::vector<TouchEvent>& events);
  void Feed(const TouchEvent& e);
  // A press and release at one point: down in `frame`, up `holdFrames` later.
  void Tap(int64_t frame, glm::vec2 p, int64_t holdFrames = 1);
  // Down at `from` in `frame`, one move a frame in a straight line, up at `to`.
  void Drag(int64_t frame, glm::vec2 from, glm::vec2 to, int frames);

 private:
  World& world_;
};

}  // namespace gs
