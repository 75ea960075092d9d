#pragma once
// The preference keys a first run creates: "Level" 1, "Music" 1, "Vibrate" 1,
// "Education" 0, "Money" 0, "ColorMarks" 0 and, when the interface passes it,
// "ProgressWidth" as the layout measures the bar. A file saved before the
// colour marks existed gets "ColorMarks" 0 on its next start, like any other
// missing key.
//
// Only missing keys are created; a key that exists keeps its value, so a file
// that lost "Level" keeps its coins and its finished tutorial. A key stored as
// the wrong type (an integer "ProgressWidth", a float "Education"), or a
// negative "ProgressWidth", counts as missing: one log line names it and it
// gets its first-run value. Everything created goes to disk in one write, so a
// first launch killed part-way leaves all of the keys or none.
#include <optional>

#include "platform/store/prefs.h"

namespace gs {

void CreateFirstRunKeys(Prefs& prefs, std::optional<float> progressWidth = std::nullopt);

}  // namespace gs
