#pragma once
// The preference keys a first run creates, all at once when "Level" is
// missing: "Level" 1, "Music" 1, "Vibrate" 1, "Education" 0, "Money" 0.
// ("ProgressWidth" comes from the layout, so the interface creates it itself.)
#include "platform/store/prefs.h"

namespace gs {

void CreateFirstRunKeys(Prefs& prefs);

}  // namespace gs
