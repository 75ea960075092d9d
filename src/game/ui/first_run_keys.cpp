/*
 * Gathers the preferences that are absent or held in the wrong type and writes them in one SetAll
 * call. Usable values stay as they are: with only "Level" stored as the integer 7, the other four
 * integers are added and 7 is kept.
 */
#include "game/ui/first_run_keys.h"

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace gs {

namespace {

struct FirstRunInt {
  const char* key;
  int value;
};

constexpr FirstRunInt kFirstRunInts[] = {{"Level", 1}, {"Music", 1}, {"Vibrate", 1}, {"Education", 0}, {"Money", 0}};

void Replacing(const char* key, const std::string& why) {
  DebugLog(std::string("Preferences: \"") + key + "\" " + why + "; dropped, and it gets its first-run value");
}

}  // namespace

void CreateFirstRunKeys(Prefs& prefs, std::optional<float> progressWidth) {
  std::vector<Prefs::Entry> missing;
  for (const FirstRunInt& k : kFirstRunInts) {
    if (prefs.HasInt(k.key)) continue;
    if (prefs.HasFloat(k.key)) Replacing(k.key, "is stored as a float, not an integer");
    missing.push_back({k.key, k.value});
  }
  // Without a width the stored "ProgressWidth" is not even checked. With one, it replaces an
  // integer, a missing entry or a negative float; a stored 0 is kept.
  if (progressWidth) {
    const char* key = "ProgressWidth";
    if (prefs.HasInt(key)) {
      Replacing(key, "is stored as an integer, not a float");
      missing.push_back({key, *progressWidth});
    } else if (!prefs.HasFloat(key)) {
      missing.push_back({key, *progressWidth});
    } else if (const float w = prefs.GetFloat(key); w < 0.f) {
      Replacing(key, "is " + std::to_string(w) + ", not a width");
      missing.push_back({key, *progressWidth});
    }
  }
  if (!missing.empty()) prefs.SetAll(missing);
}

}  // namespace gs
