// Refresh: the store takes what its file holds now, written by another copy
// of the game (a second browser tab, a storage that answered late), without
// ever lowering a never-lower key (the level reached, the coins).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/store/prefs.h"
#include "prefs_fixture.h"
#include "support/data_files.h"

namespace gs {
namespace {

using nlohmann::json;
using test::ReadFile;
using test::WriteFile;

struct Values {
  int level, money, vibrate;
};

struct RefreshCase {
  const char* what;
  Values mine;    // this copy's, saved by it before the other wrote
  Values theirs;  // what the other copy wrote over them
  Values after;   // in memory and in the file after Refresh
  bool changed;
};

class PrefsRefresh : public test::PrefsFixture, public ::testing::WithParamInterface<RefreshCase> {
 protected:
  Prefs& OpenTab() {
    Prefs& p = Open(world);
    p.SetNeverLower({"Level", "Money"});
    return p;
  }
  static std::string FileOf(const Values& v) {
    return json{{"version", 1}, {"ints", {{"Level", v.level}, {"Money", v.money}, {"Vibrate", v.vibrate}}}}.dump();
  }
};

TEST_P(PrefsRefresh, TakesTheFileButNeverLowersLevelOrMoney) {
  const RefreshCase& c = GetParam();
  Prefs& p = OpenTab();
  ASSERT_TRUE(p.SetAll({{"Level", c.mine.level}, {"Money", c.mine.money}, {"Vibrate", c.mine.vibrate}}));
  WriteFile(FilePath(), FileOf(c.theirs));

  EXPECT_EQ(p.Refresh(), c.changed);
  EXPECT_EQ(p.GetInt("Level"), c.after.level);
  EXPECT_EQ(p.GetInt("Money"), c.after.money);
  EXPECT_EQ(p.GetInt("Vibrate"), c.after.vibrate);
  const json file = json::parse(ReadFile(FilePath()));
  EXPECT_EQ(file["ints"], (json{{"Level", c.after.level}, {"Money", c.after.money}, {"Vibrate", c.after.vibrate}}));
}

INSTANTIATE_TEST_SUITE_P(
    Store, PrefsRefresh,
    ::testing::Values(
        RefreshCase{"another tab's wins come in", {1, 0, 1}, {3, 2, 1}, {3, 2, 1}, true},
        RefreshCase{
            "a stale file keeps our level and coins and gives its switch", {5, 7, 1}, {3, 2, 0}, {5, 7, 0}, true},
        RefreshCase{"the larger of each wins on its own", {5, 1, 1}, {3, 9, 1}, {5, 9, 1}, true},
        RefreshCase{"the same values change nothing", {3, 2, 1}, {3, 2, 1}, {3, 2, 1}, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(PrefsRefresh, WhatIsNoLongerStoredIsWrittenBackFromMemory) {
  Prefs& p = OpenTab();
  ASSERT_TRUE(p.SetAll({{"Level", 4}, {"Money", 3}}));
  std::filesystem::remove(FilePath());  // the browser's storage was cleared

  EXPECT_FALSE(p.Refresh());
  EXPECT_EQ(p.GetInt("Level"), 4);
  EXPECT_EQ(json::parse(ReadFile(FilePath()))["ints"], (json{{"Level", 4}, {"Money", 3}}));
}

TEST_F(PrefsRefresh, AKeyOnlyTheFileHasArrivesAndOneOnlyMemoryHadGoes) {
  Prefs& p = OpenTab();
  ASSERT_TRUE(p.SetAll({{"Level", 2}, {"Scratch", 1}}));
  WriteFile(FilePath(), R"({"ints": {"Level": 2, "Education": 1}})");

  EXPECT_TRUE(p.Refresh());
  EXPECT_EQ(p.GetInt("Education"), 1);
  EXPECT_FALSE(p.HasKey("Scratch"));
}

}  // namespace
}  // namespace gs
