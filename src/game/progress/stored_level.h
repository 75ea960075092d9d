#pragma once
// The one reader of the stored level number "Level", for every part of the
// game that needs it (difficulty, labels, background, analytics, continue).
// A missing, zero or negative value reads as level 1, and moving on from the
// largest int stays there instead of overflowing into negative levels.
#include "platform/store/prefs.h"

namespace gs {

int ReadStoredLevel(Prefs& prefs);
// Stores ReadStoredLevel() + 1 (saturating); returns the level stored.
int StoreNextLevel(Prefs& prefs);

}  // namespace gs
