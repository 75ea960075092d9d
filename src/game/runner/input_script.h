#pragma once
// Scripted touch input as JSON lines, one event a line, applied at the start of
// their frame in file order:
//   {"screen": [1080, 1920]}                       optional first line: the size recorded at
//   {"frame": 40, "type": "down", "x": 540, "y": 1500}   down, move or up, in screen pixels, origin top left
//   {"frame": 5, "type": "button", "name": "playButton"} press a named widget's handler
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gs {

struct ScriptEvent {
  enum class Type { Down, Move, Up, Button };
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
// One line of the format, for recording.
std::string FormatScriptEvent(const ScriptEvent& e);
std::string FormatScreenLine(glm::vec2 screen);

}  // namespace gs
