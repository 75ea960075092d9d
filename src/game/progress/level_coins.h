#pragma once
// The coins each won level paid, for the levels screen, kept for the latest
// kKeptLevels levels in a bounded number of preference keys whatever level a
// player has reached (the save file stays small at level 100,000 as at 10).
//
// Layout. Levels go in blocks of kLevelsPerKey: block b holds levels
// 7b + 1 .. 7b + 7, one 4-bit field each (level 7b + 1 in the lowest bits),
// in the integer key "LevelCoins" + (b mod kKeys). A field holds 0 for "no
// record" or the coins plus one (so a level won for no coin, its chest left
// unopened and no key caught, still shows as won), at most kMaxCoins coins.
// "LevelCoinsTop" names the newest block written: the keys hold exactly the
// kKeys blocks up to it, and a block further back reads as no record. So the
// records kept are those of the kKeys blocks up to the latest level won's:
// its own and the 63 blocks before it, the latest 442 to 448 levels (after a
// win of level 449, the first of block 64, levels 8 to 449).
//
// A "LevelCoinsTop" beyond the block of the level reached (a hand edit, or a
// "Level" lowered since) names no window a game could have written: it reads
// as missing, and the next win starts the window afresh at its own block
// (with a line in the debug log), rather than every win being taken for one
// too far back to keep.
//
// A win records the most coins the level has paid in any win, so a replay
// never lowers what the screen shows. Moving the window on (a win in a later
// block) clears the keys of the blocks it leaves, in the same write as the
// record. A win too far back for the window is not recorded.
#include <optional>

#include "platform/store/prefs.h"

namespace gs::level_coins {

inline constexpr int kLevelsPerKey = 7;  // 4 bits each: 28 bits of a positive int
inline constexpr int kKeys = 64;
inline constexpr int kKeptLevels = kLevelsPerKey * kKeys;  // 448: the window's levels, won or not yet
inline constexpr int kMaxCoins = 14;                       // 15, the largest field, less the one of "won"

// Records a win of `level` (1 and up, and not beyond the stored "Level") that
// paid `coins` (below 0 taken as 0, above kMaxCoins as kMaxCoins).
void Record(Prefs& prefs, int level, int coins);
// The most coins a win of `level` paid, or nothing where no win is on record.
std::optional<int> Paid(Prefs& prefs, int level);

}  // namespace gs::level_coins
