#pragma once
// The one writer of the stored coin count "Money": a coin from the chest or
// the key adds one, and at the largest int the count stays there instead of
// overflowing into a negative purse (as the level counter does).
#include "platform/store/prefs.h"

namespace gs {

// Stores "Money" + 1 (saturating); returns the count stored.
int AddMoney(Prefs& prefs);

}  // namespace gs
