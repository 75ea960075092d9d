#pragma once
// Scripted touch input as JSON lines, one event a line, applied at the start of
// their frame in file order:
//   {"screen": [1080, 1920]}                       optional first line: the size recorded at
//   {"frame": 40, "type": "down", "x": 540, "y": 1500}   down, move or up, in screen pixels, origin top left
//   {"frame": 5, "type": "button", "name": "playButton"} press a named widget's handler
//   {"frame": 90, "type": "cancel", "x": 540, "y": 1500}  the system took the touch: no release
//   {"frame": 95, "type": "back"}                        the back key (Escape, a phone's back)
//   {"frame": 99, "type": "away"}                        the player left (focus lost, page hidden)
//
// Input from a file is checked, never trusted: a field of the wrong type, a
// number out of range, a screen size that is not two sane sizes or a touch far
// off any screen is one message naming the file, the line and the field.
// Whatever the recorder writes reads back: FormatScriptEvent keeps every
// coordinate within what the parser accepts.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gs {

// Sizes in a screen line: from 1 up to the largest window the game opens.
inline constexpr float kMaxScriptScreen = 16384.f;
// A touch may lie off the screen (a drag leaving the window), but not this far.
inline constexpr float kMaxScriptCoordinate = 100000.f;

struct ScriptEvent {
  enum class Type { Down, Move, Up, Button, Cancel, Back, Away };
  int64_t frame = 0;
  Type type = Type::Down;
  glm::vec2 position{0.f};
  std::string name;  // for Button
};

struct InputScript {
  std::optional<glm::vec2> screen;  // recorded screen size, if given
  std::vector<ScriptEvent> events;  // in file order
};

struct InputScriptResult {
  InputScript script;
  std::string error;  // "FILE:LINE: what is wrong", empty when good
};

InputScriptResult ParseInputScript(const std::string& text, const std::string& fileName);
InputScriptResult LoadInputScript(const std::string& path);
// One line of the format, for recording: a coordinate that is not finite or
// lies beyond kMaxScriptCoordinate is written as the nearest value accepted.
std::string FormatScriptEvent(const ScriptEvent& e);
// The screen line; a size outside 1..kMaxScriptScreen is written as the nearest one accepted.
std::string FormatScreenLine(glm::vec2 screen);

}  // namespace gs
