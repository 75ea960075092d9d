#pragma once
// One touch input event. Positions are screen pixels with the origin at the
// top left corner of the screen, x to the right and y down (the convention of
// windows and touch screens alike); the widget system turns them into canvas
// units. `frame` is the frame the event is due in: frame F is the frame that
// runs while World::FrameCount() reads F, i.e. the (F + 1)-th Step.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace gs {

struct TouchEvent {
  enum class Type {
    Down,        // a finger touches the screen
    Move,        // a finger (or the mouse, also without a button) moves
    Up,          // a finger lifts
    NamedPress,  // press the handler of the widget called `name` (scripts, tests, accessibility)
    Cancel,      // the system took a finger's touch (a gesture of its own): its press ends with no release
    Back,        // the back key: Escape, a phone's back gesture; `name` says which ("Escape", "history")
    Away,        // the player is gone or cannot see the game: the window or page left, the picture lost
  };
  Type type = Type::Down;
  int64_t frame = 0;
  glm::vec2 position{0.f};  // screen pixels; unused for NamedPress, Back and Away
  int finger = 0;           // which finger, for screens with several down
  std::string name;         // NamedPress and Back only

  static TouchEvent Down(int64_t frame, glm::vec2 p, int finger = 0) { return {Type::Down, frame, p, finger, {}}; }
  static TouchEvent Move(int64_t frame, glm::vec2 p, int finger = 0) { return {Type::Move, frame, p, finger, {}}; }
  static TouchEvent Up(int64_t frame, glm::vec2 p, int finger = 0) { return {Type::Up, frame, p, finger, {}}; }
  static TouchEvent Press(int64_t frame, std::string widgetName) {
    return {Type::NamedPress, frame, glm::vec2(0.f), 0, std::move(widgetName)};
  }
  static TouchEvent Cancel(int64_t frame, glm::vec2 p, int finger = 0) { return {Type::Cancel, frame, p, finger, {}}; }
  static TouchEvent BackKey(int64_t frame, std::string source = "Escape") {
    return {Type::Back, frame, glm::vec2(0.f), 0, std::move(source)};
  }
  static TouchEvent Away(int64_t frame) { return {Type::Away, frame, glm::vec2(0.f), 0, {}}; }
};

}  // namespace gs
