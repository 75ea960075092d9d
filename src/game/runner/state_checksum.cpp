#include "game/runner/state_checksum.h"

#include "game/runner/state_dump.h"
#include "platform/core/hash64.h"
#include "platform/core/world.h"

namespace gs {

uint64_t StateChecksum(World& world) {
  nlohmann::ordered_json state = StateJson(world);
  // What is drawn, not played: the log, earlier scenes' events, the screen and
  // the resolution the page chose from its frame times (a replay draws none).
  for (const char* apart : {"log", "analytics", "screen", "renderScale"}) state.erase(apart);
  Hash64 h;
  h.Add(state.dump());
  for (const uint32_t w : world.GameRandom().GetState().words) h.AddU64(w);
  for (const int64_t tick : world.PendingTimers()) h.AddU64(static_cast<uint64_t>(tick));
  h.AddU64(world.Tasks().RunningCount());
  return h.Value();
}

}  // namespace gs
