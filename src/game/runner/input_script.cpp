#include "game/runner/input_script.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gs {

InputScriptResult ParseInputScript(const std::string& text, const std::string& fileName) {
  InputScriptResult r;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int64_t lastFrame = 0;
  bool sawEvent = false;
  auto fail = [&](const std::string& what) {
    r.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
    return r;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error&) {
      return fail("not a JSON object");
    }
    if (!j.is_object()) return fail("not a JSON object");
    if (j.contains("screen")) {
      const auto& s = j["screen"];
      if (sawEvent || r.script.screen) return fail("the screen line must come first");
      if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() || s[0].get<double>() <= 0 ||
          s[1].get<double>() <= 0)
        return fail("\"screen\" must be [width, height] in pixels");
      r.script.screen = glm::vec2(s[0].get<float>(), s[1].get<float>());
      continue;
    }
    ScriptEvent e;
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0)
      return fail("\"frame\" must be a whole number of at least 0");
    e.frame = j["frame"].get<int64_t>();
    if (e.frame < lastFrame) return fail("frames must not go backwards");
    lastFrame = e.frame;
    const std::string type = j.value("type", std::string());
    if (type == "button") {
      e.type = ScriptEvent::Type::Button;
      if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return fail("a button event needs a \"name\"");
      e.name = j["name"].get<std::string>();
    } else if (type == "down" || type == "move" || type == "up") {
      e.type = type == "down"   ? ScriptEvent::Type::Down
               : type == "move" ? ScriptEvent::Type::Move
                                : ScriptEvent::Type::Up;
      if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
        return fail("a touch event needs numbers \"x\" and \"y\"");
      e.position = glm::vec2(j["x"].get<float>(), j["y"].get<float>());
    } else {
      return fail("\"type\" must be down, move, up or button");
    }
    sawEvent = true;
    r.script.events.push_back(std::move(e));
  }
  return r;
}

InputScriptResult LoadInputScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    InputScriptResult r;
    r.error = path + ": cannot open the input file";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseInputScript(ss.str(), path);
}

std::string FormatScriptEvent(const ScriptEvent& e) {
  nlohmann::json j;
  j["frame"] = e.frame;
  switch (e.type) {
    case ScriptEvent::Type::Button:
      j["type"] = "button";
      j["name"] = e.name;
      break;
    default:
      j["type"] = e.type == ScriptEvent::Type::Down ? "down" : e.type == ScriptEvent::Type::Move ? "move" : "up";
      j["x"] = e.position.x;
      j["y"] = e.position.y;
  }
  return j.dump();
}

std::string FormatScreenLine(glm::vec2 screen) {
  nlohmann::json j;
  j["screen"] = {screen.x, screen.y};
  return j.dump();
}

}  // namespace gs
