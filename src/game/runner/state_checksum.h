#pragma once
// A checksum of everything a replay of the same input must reproduce: the
// state dump's game fields (chain, queue, rings, camera, counters, the
// screen state, the store), the game's random source, the pending delayed
// calls and the running frame tasks (the timers of slides, bonuses and the
// finish). Left out: what a replay cannot share with the run it replays (the
// log, the analytics events of earlier scenes) and the screen, which the
// record carries apart. Equal within one build only: floats are hashed by
// their text.
#include <cstdint>

namespace gs {

class World;

uint64_t StateChecksum(World& world);

}  // namespace gs
