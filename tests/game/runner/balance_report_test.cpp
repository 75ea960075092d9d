// A balancing report's figures come from its raw runs alone: rates, nearest-
// rank medians and 90th percentiles, means, and the level's parameters from
// the difficulty curve. Slices merge into the report of the whole, and what
// does not make one report (a slice missing or doubled, another range, other
// tuning files or another build, a folder with no finished report, a damaged
// row, a runs.csv that is not balance.json's) is named in one line. A folder is
// read back with only the head of its balance.json.
#include "game/runner/balance_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/level/difficulty_curve.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

RunRecord Rec(int level, uint32_t seed, const char* result, const char* lostTo, int throws, int64_t frames, int coins,
              int bonuses = 0, Skill skill = Skill::kCasual) {
  return {level, skill, seed, result, lostTo, throws, frames, coins, bonuses};
}

// The rows of a balance.csv, each as column name -> text.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  auto split = [](const std::string& s) {
    std::vector<std::string> f;
    std::stringstream ss(s);
    for (std::string x; std::getline(ss, x, ',');) f.push_back(x);
    return f;
  };
  std::getline(in, line);
  const std::vector<std::string> header = split(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = split(line);
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < header.size() && i < f.size(); ++i) row[header[i]] = f[i];
    rows.push_back(row);
  }
  return rows;
}

TEST(BalanceReport, FiguresComeFromTheRunsOfEachLevel) {
  BalanceReport report;
  report.setup.firstLevel = 5;
  report.setup.lastLevel = 6;
  report.setup.seeds = 5;
  report.setup.skills = {Skill::kCasual};
  report.runs = {
      // Level 5, five runs: throws 10..50 sorted, so the median (rank 3) is
      // 30 and the 90th percentile (rank ceil(4.5) = 5) is 50.
      Rec(5, 1, "won", "", 30, 1800, 1, 2),
      Rec(5, 2, "lost", "ring", 10, 600, 0, 1),
      Rec(5, 3, "won", "", 50, 3000, 2),
      Rec(5, 4, "lost", "jewel", 20, 1200, 0),
      Rec(5, 5, "unfinished", "", 40, 2400, 0),
      // Level 6, two runs: the median by nearest rank is the lower one.
      Rec(6, 1, "won", "", 12, 900, 1),
      Rec(6, 2, "won", "", 14, 960, 1),
  };
  const auto rows = Rows(BalanceCsv(report));
  ASSERT_EQ(rows.size(), 2u);
  const std::map<std::string, std::string> five = {{"level", "5"},
                                                   {"skill", "casual"},
                                                   {"runs", "5"},
                                                   {"clear_rate", "0.400"},
                                                   {"lost_to_ring", "0.200"},
                                                   {"lost_to_jewel", "0.200"},
                                                   {"unfinished", "0.200"},
                                                   {"throws_median", "30"},
                                                   {"throws_p90", "50"},
                                                   {"seconds_median", "30.00"},
                                                   {"seconds_p90", "50.00"},
                                                   {"coins", "0.60"},
                                                   {"bonuses", "0.60"}};
  for (const auto& [column, value] : five) EXPECT_EQ(rows[0].at(column), value) << column;
  EXPECT_EQ(rows[1].at("throws_median"), "12");
  EXPECT_EQ(rows[1].at("seconds_median"), "15.00");
  EXPECT_EQ(rows[1].at("clear_rate"), "1.000");
  // The level's parameters are the game's own, as it builds the level.
  for (int i = 0; i < 2; ++i) {
    const LevelParams p = ComputeLevelParams(5 + i);
    EXPECT_EQ(rows[static_cast<size_t>(i)].at("jewels"), std::to_string(p.countOfBalls));
    EXPECT_EQ(rows[static_cast<size_t>(i)].at("colours"), std::to_string(p.countOfColors));
    EXPECT_EQ(rows[static_cast<size_t>(i)].at("bonus_kinds"), std::to_string(p.countOfBonuses));
    EXPECT_EQ(rows[static_cast<size_t>(i)].at("rings"), std::to_string(p.countOfRings));
  }
  // The JSON says the same.
  const auto json = nlohmann::json::parse(BalanceJson(report));
  EXPECT_EQ(json["rows"][0]["clearRate"], 0.4);
  EXPECT_EQ(json["rows"][0]["throwsP90"], 50);
  EXPECT_EQ(json["rows"][1]["secondsMedian"], 15.0);
  EXPECT_EQ(json["levels"], nlohmann::json::array({5, 6}));
}

// Levels 1-2 from seeds 1-3: pairs 0..5 by level, then seed. Slice 1/2 holds
// the even ones, 2/2 the odd ones.
BalanceSetup SmallSetup(int lastLevel = 2) {
  BalanceSetup s;
  s.firstLevel = 1;
  s.lastLevel = lastLevel;
  s.seeds = 3;
  s.skills = {Skill::kCasual};
  return s;
}

BalanceReport Slice(Shard shard, int lastLevel = 2, std::string tuning = "0123456789abcdef") {
  BalanceReport r;
  r.setup = SmallSetup(lastLevel);
  r.shard = shard;
  r.tuning = std::move(tuning);
  r.build = "fedcba9876543210";
  for (int level = 1; level <= lastLevel; ++level)
    for (uint32_t seed = 1; seed <= 3; ++seed)
      if (r.setup.InShard(level, seed, shard))
        r.runs.push_back(Rec(level, seed, seed == 2 ? "lost" : "won", seed == 2 ? "jewel" : "", 10 + level * 3 + seed,
                             600 + 60 * seed, 1));
  return r;
}

TEST(BalanceReport, SlicesMergeIntoTheReportOfTheWhole) {
  const BalanceReport whole = Slice({1, 1});
  BalanceReport merged;
  // In any order of the folders.
  ASSERT_EQ(MergeReports({Slice({2, 2}), Slice({1, 2})}, {"b", "a"}, merged), "");
  EXPECT_EQ(RunsCsv(merged), RunsCsv(whole));
  EXPECT_EQ(BalanceCsv(merged), BalanceCsv(whole));
  EXPECT_EQ(BalanceJson(merged), BalanceJson(whole));
}

struct MergeCase {
  const char* name;
  std::vector<BalanceReport> parts;
  std::string error;
};

class BadMerges : public ::testing::TestWithParam<MergeCase> {};

TEST_P(BadMerges, SayWhyTheyMakeNoReport) {
  const MergeCase& c = GetParam();
  std::vector<std::string> dirs;
  for (size_t i = 0; i < c.parts.size(); ++i) dirs.push_back(std::string(1, static_cast<char>('a' + i)));
  BalanceReport merged;
  EXPECT_EQ(MergeReports(c.parts, dirs, merged), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    BalanceReport, BadMerges,
    ::testing::Values(
        MergeCase{"ASliceMissing",
                  {Slice({1, 2})},
                  "the reports do not make one: level 1, seed 2, casual is missing (and 2 more runs)"},
        MergeCase{"ASliceTwice",
                  {Slice({1, 2}), Slice({2, 2}), Slice({1, 2})},
                  "the reports do not make one: level 1, seed 1, casual is there twice"},
        MergeCase{"AnotherRange",
                  {Slice({1, 2}), Slice({2, 2}, 3)},
                  "b covers levels 1-3, seeds 1-3, casual, 36000 frames a run, but a covers levels 1-2, seeds 1-3, "
                  "casual, 36000 frames a run"},
        MergeCase{"OtherTuningFiles",
                  {Slice({1, 2}), Slice({2, 2}, 2, "00000000000000ff")},
                  "b was played with tuning 00000000000000ff and build fedcba9876543210, but a with tuning "
                  "0123456789abcdef and build fedcba9876543210"}),
    [](const ::testing::TestParamInfo<MergeCase>& i) { return std::string(i.param.name); });

TEST(BalanceReport, AReportFolderReadsBackAsItWasWritten) {
  test::TempDir dir;
  const BalanceReport slice = Slice({2, 2});
  ASSERT_EQ(WriteReport(dir.Path() + "/r", slice), "");
  BalanceReport back;
  ASSERT_EQ(ReadReport(dir.Path() + "/r", back), "");
  EXPECT_TRUE(back.SameHead(slice));
  EXPECT_EQ(back.runs, slice.runs);
  // Each file was written under another name and renamed: none is left.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/r"))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(BalanceReport, OnlyTheHeadOfBalanceJsonIsRead) {
  test::TempDir dir;
  const std::string folder = dir.Path() + "/r";
  const BalanceReport slice = Slice({1, 2});
  ASSERT_EQ(WriteReport(folder, slice), "");
  // What follows the head is never parsed: spoil it.
  std::string json = test::ReadFile(folder + "/balance.json");
  json.replace(json.find("\"rows\"") + 6, std::string::npos, " [ {\"level\": not json at all");
  std::ofstream(folder + "/balance.json") << json;
  BalanceReport back;
  ASSERT_EQ(ReadReport(folder, back), "");
  EXPECT_EQ(back.runs, slice.runs);
}

struct FolderCase {
  const char* name;
  std::string runsCsv;  // written over the good report's runs.csv; empty: no files at all
  std::string error;    // after the folder's path
  bool json = true;     // false: the good report's balance.json is removed
};

class BadFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(BadFolders, AreNamedInOneLine) {
  const FolderCase& c = GetParam();
  test::TempDir dir;
  const std::string folder = dir.Path() + "/r";
  std::filesystem::create_directories(folder);
  if (!c.runsCsv.empty()) {
    ASSERT_EQ(WriteReport(folder, Slice({1, 2})), "");
    std::ofstream(folder + "/runs.csv") << c.runsCsv;
    if (!c.json) std::filesystem::remove(folder + "/balance.json");
  }
  BalanceReport back;
  EXPECT_EQ(ReadReport(folder, back), folder + c.error);
}

// The good report's header lines, and another slice's.
const std::string kHeader = RunsHeader(Slice({1, 2}));
const std::string kOtherHeader = RunsHeader(Slice({2, 2}));
// Slice 1/2's three runs: pairs 0, 2 and 4 (level 1 seeds 1 and 3, level 2 seed 2).
const std::string kRows = "1,casual,1,won,,14,660,1,0\n1,casual,3,won,,16,780,1,0\n2,casual,2,lost,jewel,18,720,1,0\n";

INSTANTIATE_TEST_SUITE_P(
    BalanceReport, BadFolders,
    ::testing::Values(
        FolderCase{"NoReport", "", " holds no balancing report (balance.json and runs.csv)"},
        FolderCase{"NotTheHeader", "level,seed\n", "/runs.csv:1: not the header of a report's runs"},
        FolderCase{"NoColumns", kHeader.substr(0, kHeader.find('\n') + 1) + "level,seed\n" + kRows,
                   "/runs.csv:2: not the header of a report's runs"},
        FolderCase{"ADamagedRow", kHeader + "1,casual,1,won,,14,660,1,0\n1,casual,3,won,,16\n",
                   "/runs.csv:4: not a run's row"},
        FolderCase{"AWinLostToARing", kHeader + "1,casual,1,won,ring,14,660,1,0\n", "/runs.csv:3: not a run's row"},
        // Seed 2 of level 1 is pair 1: slice 2/2's, not this folder's 1/2.
        FolderCase{"ARunOfAnotherSlice", kHeader + "1,casual,2,won,,14,660,1,0\n" + kRows,
                   ": level 1, seed 2, casual is not a run of levels 1-2, seeds 1-3, casual, 36000 frames a run, "
                   "slice 1/2"},
        FolderCase{"RunsOfAnotherReport", kOtherHeader + kRows, ": runs.csv and balance.json are not of one report"},
        FolderCase{"RunsCutShort", kHeader + kRows.substr(0, kRows.find('\n') + 1),
                   ": level 1, seed 3, casual is missing (and 1 more run)"},
        // A slice still being played, or stopped: its rows so far, no balance.json.
        FolderCase{"NoBalanceJson", kHeader + kRows,
                   " holds no finished balancing report: runs.csv but no balance.json (its slice is still being "
                   "played or was stopped; playing it again resumes it)",
                   false}),
    [](const ::testing::TestParamInfo<FolderCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
