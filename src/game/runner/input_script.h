#pragma once
// Scripted touch input as JSON lines, one event a line, applied at the start of
// their frame in file order:
//   {"screen": [1080, 1920]}                       optional first line: the size recorded at (else this one)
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
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// Sizes in a screen line: from 1 up to the largest window the game opens.
inline constexpr float kMaxScriptScreen = 16384.f;
// A touch may lie off the screen (a drag leaving the window), but not this far.
inline constexpr float kMaxScriptCoordinate = 100000.f;
// A line is one event of about 50 bytes and a long game's script a few MB:
// past these it is no script, and reading stops before it fills the memory.
inline constexpr size_t kMaxScriptLine = 4096;
inline constexpr uint64_t kMaxScriptBytes = uint64_t{64} << 20;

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

  // The screen the touches were made on: without a screen line, the
  // headless runner's 1080 by 1920, so a hand-written script reads the same
  // on every front end.
  glm::vec2 RecordedOn() const { return screen.value_or(glm::vec2(1080.f, 1920.f)); }
};

struct InputScriptResult {
  InputScript script;
  std::string error;  // "FILE:LINE: what is wrong", empty when good
};

InputScriptResult ParseInputScript(std::string_view text, const std::string& fileName);
// Reads a regular file line by line: a folder, a device, a pipe or a socket
// is refused unread, and so is a file over kMaxScriptBytes.
InputScriptResult LoadInputScript(const std::string& path);
// One line of the format, for recording: a coordinate that is not finite or
// lies beyond kMaxScriptCoordinate is written as the nearest value accepted.
std::string FormatScriptEvent(const ScriptEvent& e);
// The screen line; a size outside 1..kMaxScriptScreen is written as the nearest one accepted.
std::string FormatScreenLine(glm::vec2 screen);

}  // namespace gs
