/*
 * Checks the held choice against the stored level on each call: with 5 stored, a choice of 3 is a
 * replay, 5 is not.
 */
#include "game/progress/level_choice.h"

#include "game/progress/stored_level.h"
#include "platform/store/prefs.h"

namespace gs {

bool IsReplay(World& world) {
  const int replay = world.System<LevelChoice>().Replaying();
  return replay > 0 && replay < ReadStoredLevel(world.System<Prefs>());
}

int PlayedLevel(World& world) {
  return IsReplay(world) ? world.System<LevelChoice>().Replaying() : ReadStoredLevel(world.System<Prefs>());
}

}  // namespace gs
