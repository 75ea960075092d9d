// The coins each won level paid, as the levels screen reads them: what a win
// records, that a replay never lowers it, and that the keys stay bounded for a
// player far up the levels while the latest levels keep their records.
#include "game/progress/level_coins.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/data_files.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

using level_coins::kKeptLevels;
using level_coins::kKeys;
using level_coins::kMaxCoins;
using level_coins::Paid;
using level_coins::Record;

class LevelCoinsTest : public ::testing::Test {
 protected:
  LevelCoinsTest() { prefs().SetFolder(dir.Path()); }
  Prefs& prefs() { return world.System<Prefs>(); }
  // A win as the game records it: "Level" has reached at least the level won.
  void Win(int level, int coins) {
    if (prefs().GetInt("Level", 1) < level) prefs().SetInt("Level", level);
    Record(prefs(), level, coins);
  }
  // The keys of the saved file that hold the records.
  size_t StoredKeys() {
    const nlohmann::json file = nlohmann::json::parse(test::ReadFile(dir.Path() + "/prefs.json"));
    size_t n = 0;
    for (const auto& [key, value] : file["ints"].items()) n += key.rfind("LevelCoins", 0) == 0;
    return n;
  }
  test::TempDir dir;
  test::TestWorld world;
};

struct RecordCase {
  const char* what;
  std::vector<std::pair<int, int>> wins;  // (level, coins), in order
  int level;
  std::optional<int> paid;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.what; }

class RecordTest : public LevelCoinsTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, AWinIsReadBackAsTheMostItPaid) {
  for (const auto& [level, coins] : GetParam().wins) Win(level, coins);
  EXPECT_EQ(Paid(prefs(), GetParam().level), GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, RecordTest,
    ::testing::Values(
        RecordCase{"nothing recorded", {}, 1, std::nullopt}, RecordCase{"a win", {{3, 2}}, 3, 2},
        RecordCase{"a win for no coin is still a win", {{3, 0}}, 3, 0},
        RecordCase{"another level of the same key", {{3, 2}}, 4, std::nullopt},
        RecordCase{"neighbours in one key", {{1, 1}, {2, 5}, {7, 3}}, 2, 5},
        RecordCase{"the last of a key", {{1, 1}, {2, 5}, {7, 3}}, 7, 3},
        RecordCase{"a replay that paid less", {{3, 4}, {3, 1}}, 3, 4},
        RecordCase{"a replay that paid more", {{3, 1}, {3, 4}}, 3, 4},
        RecordCase{"more than a field holds", {{9, 40}}, 9, kMaxCoins}, RecordCase{"fewer than none", {{9, -3}}, 9, 0},
        RecordCase{"no such level", {{0, 2}}, 0, std::nullopt},
        // The window runs up to the latest level won: a level
        // kKeptLevels behind its key's block is forgotten.
        RecordCase{"left behind by the window", {{1, 2}, {1 + kKeptLevels, 1}}, 1, std::nullopt},
        RecordCase{"the oldest kept", {{8, 2}, {kKeptLevels, 1}}, 8, 2},
        RecordCase{"a win behind the window is not kept", {{1000, 1}, {3, 2}}, 3, std::nullopt},
        RecordCase{"a jump far ahead", {{5, 2}, {100000, 1}}, 5, std::nullopt},
        RecordCase{"the jump's level", {{5, 2}, {100000, 1}}, 100000, 1},
        // The key that levels 5 and 6 used now holds a later block:
        // its fields are those of the later levels alone.
        RecordCase{"a key taken over", {{5, 2}, {5 + kKeptLevels, 1}}, 5 + kKeptLevels, 1},
        RecordCase{"a key taken over, a field left", {{6, 2}, {5 + kKeptLevels, 1}}, 6 + kKeptLevels, std::nullopt},
        RecordCase{"the largest level", {{2147483647, 3}}, 2147483647, 3},
        // What the window keeps after a win of level 449, the first of
        // block 64: blocks 1 to 64, levels 8 to 449.
        RecordCase{"the first level of block 64 forgets block 0", {{7, 2}, {449, 1}}, 7, std::nullopt},
        RecordCase{"the first level of block 64 keeps block 1", {{8, 2}, {449, 1}}, 8, 2}),
    test::CaseName());

// A player who wins every level up to far beyond the window keeps a fixed
// number of keys, and the latest levels all read back.
TEST_F(LevelCoinsTest, TheKeysStayBoundedWhileTheLatestLevelsKeepTheirRecords) {
  const int last = 2 * kKeptLevels + 5;
  for (int level = 1; level <= last; ++level) Win(level, level % 3);
  EXPECT_LE(StoredKeys(), static_cast<size_t>(kKeys) + 1);
  for (int level = last - kKeptLevels + level_coins::kLevelsPerKey; level <= last; ++level)
    EXPECT_EQ(Paid(prefs(), level), level % 3) << level;
  EXPECT_EQ(Paid(prefs(), last - kKeptLevels - level_coins::kLevelsPerKey), std::nullopt);
  Win(100000, 2);  // a player far up the levels
  EXPECT_LE(StoredKeys(), static_cast<size_t>(kKeys) + 1);
  EXPECT_EQ(Paid(prefs(), last), std::nullopt);
  EXPECT_EQ(Paid(prefs(), 100000), 2);
}

TEST_F(LevelCoinsTest, AReplayThatAddsNothingWritesNothingAndAHandEditedKeyReadsAsNoRecord) {
  Win(3, 4);
  int writes = 0;
  prefs().SetAfterSave([&](const std::string&) { ++writes; });
  Win(3, 1);
  EXPECT_EQ(writes, 0);
  prefs().SetInt("LevelCoins0", -5);
  EXPECT_EQ(Paid(prefs(), 3), std::nullopt);
  Win(3, 1);
  EXPECT_EQ(Paid(prefs(), 3), 1);
}

// "LevelCoinsTop" beyond the block of the level reached (hand edited, or
// "Level" lowered since the records were written) reads as missing, and the
// next win starts the records again, saying so in the log.
struct StaleTopCase {
  const char* name;
  int reached;  // the stored "Level"
  int top;
};

class StaleTopTest : public LevelCoinsTest, public ::testing::WithParamInterface<StaleTopCase> {};

TEST_P(StaleTopTest, ReadsAsMissingAndRecordsGoOn) {
  const StaleTopCase& c = GetParam();
  world.GetLog().SetEcho(false);
  prefs().SetInt("Level", c.reached);
  prefs().SetInt("LevelCoinsTop", c.top);
  // What the odd window claims: every level of the reached level's block won.
  prefs().SetInt("LevelCoins" + std::to_string((c.reached - 1) / level_coins::kLevelsPerKey), 0x1111111);
  EXPECT_EQ(Paid(prefs(), c.reached), std::nullopt);
  Record(prefs(), c.reached, 2);
  EXPECT_TRUE(world.GetLog().Contains(
      "LevelCoinsTop " + std::to_string(c.top) + " names no block up to level " + std::to_string(c.reached) +
      ": taken as missing, the coin records start again at level " + std::to_string(c.reached)));
  Record(prefs(), c.reached - 1, 1);
  EXPECT_EQ(Paid(prefs(), c.reached), 2);
  EXPECT_EQ(Paid(prefs(), c.reached - 1), 1);
  EXPECT_EQ(Paid(prefs(), c.reached - 2), std::nullopt) << "nothing of the odd window is left";
  EXPECT_LE(StoredKeys(), static_cast<size_t>(kKeys) + 1);
}

INSTANTIATE_TEST_SUITE_P(Values, StaleTopTest,
                         ::testing::Values(StaleTopCase{"Block64AtLevel10", 10, 64},
                                           StaleTopCase{"Block100AtLevel10", 10, 100},
                                           StaleTopCase{"TheLargestInt", 10, 2147483647},
                                           // Records up to level 500 (block 71), then "Level" lowered to 20.
                                           StaleTopCase{"LevelLoweredFrom500To20", 20, 71}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs
