// Fuzzes the input-script parser: whatever the text, it returns an error or a
// script of sane events, and recording that script again reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/runner/input_script.h"

namespace {

// The limit is inclusive and bounds each axis by magnitude, so negative coordinates pass too.
bool Sane(glm::vec2 p, float limit) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gs;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const InputScriptResult r = ParseInputScript(text, "fuzz.jsonl");
  if (!r.error.empty()) {
    // A refused text must leave nothing half-read behind: neither events nor a screen.
    if (!r.script.events.empty() || r.script.screen) std::abort();
    return 0;
  }
  std::string again;
  if (r.script.screen) {
    // The magnitude limit alone would let zero or negative sizes through, hence the separate floor
    // of 1 on both axes.
    if (!Sane(*r.script.screen, kMaxScriptScreen) || r.script.screen->x < 1.f || r.script.screen->y < 1.f) std::abort();
    again += FormatScreenLine(*r.script.screen) + "\n";
  }
  // Starting from 0 also rejects a negative first frame. Equal frames are allowed: 5, 5, 7 passes,
  // while 5, 4 aborts.
  int64_t last = 0;
  for (const ScriptEvent& e : r.script.events) {
    if (e.frame < last || !Sane(e.position, kMaxScriptCoordinate)) std::abort();
    if (e.type == ScriptEvent::Type::Button && e.name.empty()) std::abort();
    last = e.frame;
    again += FormatScriptEvent(e) + "\n";
  }
  const InputScriptResult back = ParseInputScript(again, "again.jsonl");
  // The event counts must agree before the loop below uses one index for both lists.
  if (!back.error.empty() || back.script.screen != r.script.screen ||
      back.script.events.size() != r.script.events.size())
    std::abort();
  for (size_t i = 0; i < back.script.events.size(); ++i) {
    const ScriptEvent& a = r.script.events[i];
    const ScriptEvent& b = back.script.events[i];
    if (a.frame != b.frame || a.type != b.type || a.name != b.name) std::abort();
    // Positions are compared exactly, so the written text must keep every float's full value; a
    // button's position is left out of the comparison.
    if (a.type != ScriptEvent::Type::Button && a.position != b.position) std::abort();
  }
  return 0;
}
