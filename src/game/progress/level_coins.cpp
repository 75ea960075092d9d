#include "game/progress/level_coins.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/progress/pref_keys.h"
#include "game/progress/stored_level.h"
#include "platform/core/log.h"

namespace gs::level_coins {

namespace {

constexpr int kFieldBits = 4;
constexpr int kFieldMask = (1 << kFieldBits) - 1;

int BlockOf(int level) { return (level - 1) / kLevelsPerKey; }
int ShiftOf(int level) { return kFieldBits * ((level - 1) % kLevelsPerKey); }
std::string KeyOf(int block) {
  return std::string(pref_keys::kLevelCoins) + std::to_string(((block % kKeys) + kKeys) % kKeys);
}

// The newest block written, if the stored value can name one: not below 0,
// nor beyond the block of the level reached (a win of `level` has reached it).
std::optional<int> Top(Prefs& prefs, int level = 1) {
  if (!prefs.HasInt(pref_keys::kLevelCoinsTop)) return std::nullopt;
  const int top = prefs.GetInt(pref_keys::kLevelCoinsTop);
  const int reached = std::max(ReadStoredLevel(prefs), level);
  return top >= 0 && top <= BlockOf(reached) ? std::optional<int>(top) : std::nullopt;
}

// A key's fields; a value no record can have written (a hand-edited file)
// reads as no records.
int Word(Prefs& prefs, const std::string& key) {
  const int word = prefs.GetInt(key);
  return word >= 0 ? word : 0;
}

}  // namespace

void Record(Prefs& prefs, int level, int coins) {
  if (level < 1) return;
  const int block = BlockOf(level);
  const std::optional<int> top = Top(prefs, level);
  if (!top && prefs.HasKey(pref_keys::kLevelCoinsTop))
    DebugLog(std::string(pref_keys::kLevelCoinsTop) + " " + std::to_string(prefs.GetInt(pref_keys::kLevelCoinsTop)) +
             " names no block up to level " + std::to_string(std::max(ReadStoredLevel(prefs), level)) +
             ": taken as missing, the coin records start again at level " + std::to_string(level));
  if (top && block <= *top - kKeys) return;  // behind the window
  const std::string key = KeyOf(block);
  std::vector<Prefs::Entry> changes;
  int word = 0;
  if (top && block <= *top) {
    word = Word(prefs, key);
  } else {
    // The window moves on to `block`: the keys of the blocks it takes over
    // held blocks kKeys further back (all of them, with no window yet).
    const int from = top && block - *top < kKeys ? *top + 1 : block - kKeys + 1;
    for (int b = from; b < block; ++b)
      if (const std::string old = KeyOf(b); prefs.HasKey(old)) changes.push_back({old, 0});
    changes.push_back({std::string(pref_keys::kLevelCoinsTop), block});
  }
  const int shift = ShiftOf(level);
  const int field = (word >> shift) & kFieldMask;
  const int paid = std::clamp(coins, 0, kMaxCoins) + 1;
  if (paid > field) word = (word & ~(kFieldMask << shift)) | (paid << shift);
  if (changes.empty() && paid <= field) return;  // nothing new
  changes.push_back({key, word});
  prefs.SetAll(changes);
}

std::optional<int> Paid(Prefs& prefs, int level) {
  const std::optional<int> top = Top(prefs);
  if (level < 1 || !top) return std::nullopt;
  const int block = BlockOf(level);
  if (block > *top || block <= *top - kKeys) return std::nullopt;
  const int field = (Word(prefs, KeyOf(block)) >> ShiftOf(level)) & kFieldMask;
  return field > 0 ? std::optional<int>(field - 1) : std::nullopt;
}

}  // namespace gs::level_coins
