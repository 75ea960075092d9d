#pragma once
// The keys of the preferences store, as the saved file and every reader and
// writer of the game spell them, and the switches that gate sound, haptics
// and the jewels' colour marks. Each gate reads the store anew, so a switch flipped in the
// settings holds from the next sound or impact on.
#include <string_view>

#include "platform/store/prefs.h"

namespace gs::pref_keys {

inline constexpr std::string_view kLevel = "Level";                  // the level to play, 1 and up
inline constexpr std::string_view kMoney = "Money";                  // coins
inline constexpr std::string_view kMusic = "Music";                  // 1: sound on
inline constexpr std::string_view kVibrate = "Vibrate";              // 1: haptics on
inline constexpr std::string_view kEducation = "Education";          // 1: the tutorial is done
inline constexpr std::string_view kProgressWidth = "ProgressWidth";  // the progress bar's full width (float)
inline constexpr std::string_view kColorMarks = "ColorMarks";        // 1: jewels carry a mark of their colour
// The coins the latest won levels paid, for the levels screen (level_coins.h):
// "LevelCoins0" .. "LevelCoins63" and the newest block they hold.
inline constexpr std::string_view kLevelCoins = "LevelCoins";
inline constexpr std::string_view kLevelCoinsTop = "LevelCoinsTop";

}  // namespace gs::pref_keys

namespace gs {

inline bool MusicOn(Prefs& prefs) { return prefs.GetInt(pref_keys::kMusic) == 1; }
inline bool VibrateOn(Prefs& prefs) { return prefs.GetInt(pref_keys::kVibrate) == 1; }
inline bool ColorMarksOn(Prefs& prefs) { return prefs.GetInt(pref_keys::kColorMarks) == 1; }

}  // namespace gs
