/*
 * Collects the absent or unusable keys in one list and passes it to a single SetAll call, which is
 * skipped when the list is empty. The integer keys run through a table of first-run values. The
 * bar's width is handled apart, since its value comes from the caller and its range is checked as
 * well as its type.
 */
#include "game/progress/first_run_keys.h"

#include <string>
#include <vector>

#include "game/progress/pref_keys.h"
#include "platform/core/log.h"

namespace gs {

namespace {

struct FirstRunInt {
  std::string_view key;
  int value;
};

constexpr FirstRunInt kFirstRunInts[] = {{pref_keys::kLevel, 1},   {pref_keys::kMusic, 1},
                                         {pref_keys::kVibrate, 1}, {pref_keys::kEducation, 0},
                                         {pref_keys::kMoney, 0},   {pref_keys::kColorMarks, 0}};

void Replacing(std::string_view key, const std::string& why) {
  DebugLog("Preferences: \"" + std::string(key) + "\" " + why + "; dropped, and it gets its first-run value");
}

}  // namespace

void CreateFirstRunKeys(Prefs& prefs, std::optional<float> progressWidth) {
  std::vector<Prefs::Entry> missing;
  for (const FirstRunInt& k : kFirstRunInts) {
    if (prefs.HasInt(k.key)) continue;
    // Only a key of the wrong type is logged; one that is simply absent gets its value silently.
    if (prefs.HasFloat(k.key)) Replacing(k.key, "is stored as a float, not an integer");
    missing.push_back({std::string(k.key), k.value});
  }
  if (progressWidth) {
    const std::string_view key = pref_keys::kProgressWidth;
    if (prefs.HasInt(key)) {
      Replacing(key, "is stored as an integer, not a float");
      missing.push_back({std::string(key), *progressWidth});
    } else if (!prefs.HasFloat(key)) {
      missing.push_back({std::string(key), *progressWidth});
    } else if (const float w = prefs.GetFloat(key); w < 0.f) {
      // A stored width of 0 is kept; -2 would be logged and replaced.
      Replacing(key, "is " + std::to_string(w) + ", not a width");
      missing.push_back({std::string(key), *progressWidth});
    }
  }
  if (!missing.empty()) prefs.SetAll(missing);
}

}  // namespace gs
