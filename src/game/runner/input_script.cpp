#include "game/runner/input_script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gs {

namespace {

using Json = nlohmann::json;

// The line's JSON, or an error naming what is wrong with it.
std::string ParseLine(const std::string& line, Json& j) {
  try {
    j = Json::parse(line);
  } catch (const Json::parse_error&) {
    return "not a JSON object";
  } catch (const Json::exception& e) {
    return std::string("not valid JSON (") + e.what() + ")";  // a number too large for a double
  }
  return j.is_object() ? std::string() : "not a JSON object";
}

std::string ReadScreen(const Json& s, glm::vec2& screen) {
  const std::string error = "\"screen\" must be [width, height], each from 1 to 16384 pixels";
  if (!s.is_array() || s.size() != 2) return error;
  for (int i = 0; i < 2; ++i) {
    if (!s[i].is_number()) return error;
    const double v = s[i].get<double>();
    if (!(v >= 1.0 && v <= kMaxScriptScreen)) return error;
    screen[i] = static_cast<float>(v);
  }
  return {};
}

std::string ReadFrame(const Json& j, int64_t& frame) {
  const std::string error = "\"frame\" must be a whole number of at least 0";
  auto it = j.find("frame");
  if (it == j.end() || !it->is_number_integer()) return error;
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return error;
    frame = static_cast<int64_t>(it->get<uint64_t>());
    return {};
  }
  frame = it->get<int64_t>();
  return frame < 0 ? error : std::string();
}

std::string ReadCoordinate(const Json& j, const char* field, float& out) {
  auto it = j.find(field);
  if (it == j.end() || !it->is_number()) return "a touch event needs numbers \"x\" and \"y\"";
  const double v = it->get<double>();
  if (!(std::fabs(v) <= kMaxScriptCoordinate)) {
    std::ostringstream os;
    os << '"' << field << "\" is " << v << ", more than " << kMaxScriptCoordinate << " pixels off the screen";
    return os.str();
  }
  out = static_cast<float>(v);
  return {};
}

// One event line into `e`; an error names the field that is wrong.
std::string ReadEvent(const Json& j, ScriptEvent& e) {
  if (std::string error = ReadFrame(j, e.frame); !error.empty()) return error;
  auto type = j.find("type");
  const std::string name = type != j.end() && type->is_string() ? type->get<std::string>() : std::string();
  if (name == "button") {
    e.type = ScriptEvent::Type::Button;
    auto n = j.find("name");
    if (n == j.end() || !n->is_string() || n->get<std::string>().empty()) return "a button event needs a \"name\"";
    e.name = n->get<std::string>();
    return {};
  }
  if (name == "back" || name == "away") {
    e.type = name == "back" ? ScriptEvent::Type::Back : ScriptEvent::Type::Away;
    return {};
  }
  if (name == "down" || name == "move" || name == "up" || name == "cancel") {
    e.type = name == "down"   ? ScriptEvent::Type::Down
             : name == "move" ? ScriptEvent::Type::Move
             : name == "up"   ? ScriptEvent::Type::Up
                              : ScriptEvent::Type::Cancel;
    if (std::string error = ReadCoordinate(j, "x", e.position.x); !error.empty()) return error;
    return ReadCoordinate(j, "y", e.position.y);
  }
  return "\"type\" must be down, move, up, cancel, button, back or away";
}

float Clamp(float v, float lo, float hi) {
  if (std::isnan(v)) return 0.f < lo ? lo : 0.f;
  return std::clamp(v, lo, hi);
}

}  // namespace

InputScriptResult ParseInputScript(const std::string& text, const std::string& fileName) {
  InputScriptResult r;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int64_t lastFrame = 0;
  bool sawEvent = false;
  auto fail = [&](const std::string& what) {
    r.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
    r.script = {};
    return r;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The checks below name every field; this is the boundary that no error
    // of the JSON library crosses, whatever a line holds.
    try {
      Json j;
      if (std::string error = ParseLine(line, j); !error.empty()) return fail(error);
      if (auto s = j.find("screen"); s != j.end()) {
        if (sawEvent || r.script.screen) return fail("the screen line must come first");
        glm::vec2 screen;
        if (std::string error = ReadScreen(*s, screen); !error.empty()) return fail(error);
        r.script.screen = screen;
        continue;
      }
      ScriptEvent e;
      if (std::string error = ReadEvent(j, e); !error.empty()) return fail(error);
      if (e.frame < lastFrame) return fail("frames must not go backwards");
      lastFrame = e.frame;
      sawEvent = true;
      r.script.events.push_back(std::move(e));
    } catch (const Json::exception& e) {
      return fail(std::string("a field has the wrong type (") + e.what() + ")");
    }
  }
  return r;
}

InputScriptResult LoadInputScript(const std::string& path) {
  InputScriptResult r;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    r.error = path + ": a folder, not an input file";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = path + ": cannot open the input file";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    r.error = path + ": cannot read the input file";
    return r;
  }
  return ParseInputScript(ss.str(), path);
}

std::string FormatScriptEvent(const ScriptEvent& e) {
  Json j;
  j["frame"] = e.frame < 0 ? 0 : e.frame;
  switch (e.type) {
    case ScriptEvent::Type::Button:
      j["type"] = "button";
      j["name"] = e.name;
      break;
    case ScriptEvent::Type::Back:
      j["type"] = "back";
      break;
    case ScriptEvent::Type::Away:
      j["type"] = "away";
      break;
    default:
      j["type"] = e.type == ScriptEvent::Type::Down   ? "down"
                  : e.type == ScriptEvent::Type::Move ? "move"
                  : e.type == ScriptEvent::Type::Up   ? "up"
                                                      : "cancel";
      j["x"] = Clamp(e.position.x, -kMaxScriptCoordinate, kMaxScriptCoordinate);
      j["y"] = Clamp(e.position.y, -kMaxScriptCoordinate, kMaxScriptCoordinate);
  }
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string FormatScreenLine(glm::vec2 screen) {
  Json j;
  j["screen"] = {Clamp(screen.x, 1.f, kMaxScriptScreen), Clamp(screen.y, 1.f, kMaxScriptScreen)};
  return j.dump();
}

}  // namespace gs
