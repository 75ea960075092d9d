/*
 * Reads the level clamped to 1 or more, and counts on from that clamped value.
 */
#include "game/progress/stored_level.h"

#include <limits>

#include "game/progress/pref_keys.h"

namespace gs {

int ReadStoredLevel(Prefs& prefs) {
  const int level = prefs.GetInt(pref_keys::kLevel, 1);
  return level < 1 ? 1 : level;
}

int StoreNextLevel(Prefs& prefs) {
  const int level = ReadStoredLevel(prefs);
  // A stored -3 reads as 1, so 2 is written.
  const int next = level == std::numeric_limits<int>::max() ? level : level + 1;
  prefs.SetInt(pref_keys::kLevel, next);
  return next;
}

}  // namespace gs
