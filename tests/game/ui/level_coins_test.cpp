// The coins each won level paid, as the levels screen reads them: what a win
// records, that a replay never lowers it, and that the keys stay bounded for a
// player far up the levels while the latest levels keep their records.
#include "game/ui/level_coins.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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
  for (const auto& [level, coins] : GetParam().wins) Record(prefs(), level, coins);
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
        RecordCase{"the largest level", {{2147483647, 3}}, 2147483647, 3}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A player who wins every level up to far beyond the window keeps a fixed
// number of keys, and the latest levels all read back.
TEST_F(LevelCoinsTest, TheKeysStayBoundedWhileTheLatestLevelsKeepTheirRecords) {
  const int last = 2 * kKeptLevels + 5;
  for (int level = 1; level <= last; ++level) Record(prefs(), level, level % 3);
  EXPECT_LE(StoredKeys(), static_cast<size_t>(kKeys) + 1);
  for (int level = last - kKeptLevels + level_coins::kLevelsPerKey; level <= last; ++level)
    EXPECT_EQ(Paid(prefs(), level), level % 3) << level;
  EXPECT_EQ(Paid(prefs(), last - kKeptLevels - level_coins::kLevelsPerKey), std::nullopt);
  Record(prefs(), 100000, 2);  // a player far up the levels
  EXPECT_LE(StoredKeys(), static_cast<size_t>(kKeys) + 1);
  EXPECT_EQ(Paid(prefs(), last), std::nullopt);
  EXPECT_EQ(Paid(prefs(), 100000), 2);
}

TEST_F(LevelCoinsTest, AReplayThatAddsNothingWritesNothingAndAHandEditedKeyReadsAsNoRecord) {
  Record(prefs(), 3, 4);
  int writes = 0;
  prefs().SetAfterSave([&](const std::string&) { ++writes; });
  Record(prefs(), 3, 1);
  EXPECT_EQ(writes, 0);
  prefs().SetInt("LevelCoins0", -5);
  EXPECT_EQ(Paid(prefs(), 3), std::nullopt);
  Record(prefs(), 3, 1);
  EXPECT_EQ(Paid(prefs(), 3), 1);
}

}  // namespace
}  // namespace gs
