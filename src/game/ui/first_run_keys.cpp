#include "game/ui/first_run_keys.h"

namespace gs {

void CreateFirstRunKeys(Prefs& prefs) {
  if (prefs.HasKey("Level")) return;
  prefs.SetInt("Level", 1);
  prefs.SetInt("Music", 1);
  prefs.SetInt("Vibrate", 1);
  prefs.SetInt("Education", 0);
  prefs.SetInt("Money", 0);
}

}  // namespace gs
