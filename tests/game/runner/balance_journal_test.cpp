// A slice's runs.csv while it is played: each run's row is there as soon as
// the run ends, a slice stopped part way gives back the runs it holds (a row
// cut short by the stop is played again), runs of another report are not
// taken for this one's, and a damaged file is named, not played over. The
// folder holds no finished report while a slice is under way.
#include "game/runner/balance_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

// Levels 1-2 from seeds 1-2 at one skill: four runs, all of slice 1/1.
BalanceReport Head(std::string tuning = "00000000000000aa") {
  BalanceReport r;
  r.setup.firstLevel = 1;
  r.setup.lastLevel = 2;
  r.setup.seeds = 2;
  r.setup.skills = {Skill::kNovice};
  r.tuning = std::move(tuning);
  r.build = "00000000000000bb";
  return r;
}

RunRecord Ran(int level, uint32_t seed) { return {level, Skill::kNovice, seed, "won", "", 10, 600, 1, 0}; }

TEST(BalanceJournal, KeepsEachRunAsItEndsAndGivesThemBackToTheSameReport) {
  test::TempDir dir;
  const std::string d = dir.Path() + "/slice";
  std::vector<RunRecord> done;
  std::string note;
  {
    BalanceJournal journal;
    ASSERT_EQ(journal.Open(d, Head(), done, note), "");
    EXPECT_TRUE(done.empty());
    ASSERT_EQ(journal.Add(Ran(2, 1)), "");
    // On disk before the journal closes: a stop now loses nothing.
    EXPECT_EQ(test::ReadFile(d + "/runs.csv"), RunsHeader(Head()) + FormatRunRow(Ran(2, 1)) + "\n");
    ASSERT_EQ(journal.Add(Ran(1, 2)), "");
  }
  BalanceJournal again;
  ASSERT_EQ(again.Open(d, Head(), done, note), "");
  EXPECT_EQ(note, "");
  EXPECT_EQ(done, (std::vector<RunRecord>{Ran(2, 1), Ran(1, 2)}));
  ASSERT_EQ(again.Add(Ran(1, 1)), "");
  again.Close();
  std::vector<RunRecord> rows;
  BalanceJournal::ReadRows(d + "/runs.csv", rows);
  EXPECT_EQ(rows, (std::vector<RunRecord>{Ran(2, 1), Ran(1, 2), Ran(1, 1)}));
}

TEST(BalanceJournal, ARowCutShortIsDroppedAndPlayedAgain) {
  test::TempDir dir;
  const std::string d = dir.Path() + "/slice";
  std::filesystem::create_directories(d);
  const std::string whole = RunsHeader(Head()) + FormatRunRow(Ran(1, 1)) + "\n";
  test::WriteFile(d + "/runs.csv", whole + FormatRunRow(Ran(1, 2)).substr(0, 7));
  std::vector<RunRecord> done;
  std::string note;
  BalanceJournal journal;
  ASSERT_EQ(journal.Open(d, Head(), done, note), "");
  EXPECT_EQ(done, std::vector<RunRecord>{Ran(1, 1)});
  ASSERT_EQ(journal.Add(Ran(1, 2)), "");
  EXPECT_EQ(test::ReadFile(d + "/runs.csv"), whole + FormatRunRow(Ran(1, 2)) + "\n");
}

TEST(BalanceJournal, TheFolderHoldsNoFinishedReportWhileTheSliceIsPlayed) {
  test::TempDir dir;
  const std::string d = dir.Path() + "/slice";
  BalanceReport finished = Head();
  finished.runs = {Ran(1, 1), Ran(1, 2), Ran(2, 1), Ran(2, 2)};
  ASSERT_EQ(WriteReport(d, finished), "");
  test::WriteFile(d + "/balance.png", "a picture");
  std::vector<RunRecord> done;
  std::string note;
  BalanceJournal journal;
  ASSERT_EQ(journal.Open(d, Head(), done, note), "");
  // Played again, the finished report's runs are all there to take.
  EXPECT_EQ(done.size(), 4u);
  for (const char* name : {"balance.json", "balance.csv", "balance.png"})
    EXPECT_FALSE(std::filesystem::exists(d + "/" + name)) << name;
}

TEST(BalanceJournal, RunsOfAnotherReportAreNotTaken) {
  test::TempDir dir;
  const std::string d = dir.Path() + "/slice";
  std::vector<RunRecord> done;
  std::string note;
  {
    BalanceJournal journal;
    ASSERT_EQ(journal.Open(d, Head(), done, note), "");
    ASSERT_EQ(journal.Add(Ran(1, 1)), "");
  }
  // The tuning files were edited since: the runs held were played with others.
  BalanceJournal journal;
  ASSERT_EQ(journal.Open(d, Head("00000000000000cc"), done, note), "");
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(note, d + "/runs.csv held the runs of another report: playing the slice afresh");
  EXPECT_EQ(test::ReadFile(d + "/runs.csv"), RunsHeader(Head("00000000000000cc")));
}

struct DamageCase {
  const char* name;
  std::string rows;  // after the header
  std::string error;
};

class DamagedJournals : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJournals, AreNamedAndNotPlayedOver) {
  test::TempDir dir;
  const std::string d = dir.Path() + "/slice";
  std::filesystem::create_directories(d);
  const std::string text = RunsHeader(Head()) + GetParam().rows;
  test::WriteFile(d + "/runs.csv", text);
  std::vector<RunRecord> done;
  std::string note;
  BalanceJournal journal;
  EXPECT_EQ(journal.Open(d, Head(), done, note),
            d + "/runs.csv" + GetParam().error + " (remove the folder to play the slice afresh)");
  EXPECT_EQ(test::ReadFile(d + "/runs.csv"), text);
}

INSTANTIATE_TEST_SUITE_P(
    BalanceJournal, DamagedJournals,
    ::testing::Values(DamageCase{"ADamagedRow", "1,novice,1,won\n1,novice,2,won,,10,600,1,0\n", ":3: not a run's row"},
                      DamageCase{"ARunOfAnotherSkill", "1,expert,1,won,,10,600,1,0\n", ":3: not a run of this slice"},
                      DamageCase{"ARunTwice", "1,novice,1,won,,10,600,1,0\n1,novice,1,won,,10,600,1,0\n",
                                 ":4: a run played twice"}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
