// Values the store cannot hold as they are written: whole numbers written as
// decimals, numbers out of range, keys given twice, and a file too large to
// save; and damaged files that cannot be moved aside, and how many copies of
// damaged files are kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "prefs_fixture.h"
#include "support/case_name.h"
#include "support/data_files.h"
#include "support/test_world.h"

namespace gs {
namespace {

using test::FilesIn;
using test::LogLinesContaining;
using test::ReadFile;
using test::WriteFile;

// Matches by prefix alone, so a player's own file such as prefs.json.damaged-notes.txt is counted
// too. The names come back in whatever order FilesIn lists them, so a caller with more than one
// copy must sort before comparing.
std::vector<std::string> AsideCopies(const std::string& folder) {
  std::vector<std::string> copies;
  for (const std::string& f : FilesIn(folder))
    if (f.starts_with("prefs.json.damaged-")) copies.push_back(f);
  return copies;
}

// A level or money of -1 means the key must be absent, since the test passes -1 as the default to
// GetInt. An empty notice means none is expected; it must not be null, because the test reads its
// first character.
struct ReadCase {
  const char* what;
  std::string file;
  int level, money;  // as read
  bool keptAside;    // the file as it was is kept aside
  const char* notice;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// The plain TEST_F tests below share this fixture but run without a parameter, so they must not
// call GetParam.
class PrefsValues : public test::PrefsFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PrefsValues, AreReadAsTheyMeanAndNeverLostToTheNextSave) {
  const ReadCase& c = GetParam();
  WriteFile(FilePath(), c.file);
  Prefs& p = Open(world);
  EXPECT_EQ(p.GetInt("Level", -1), c.level);
  EXPECT_EQ(p.GetInt("Money", -1), c.money);
  const std::vector<Prefs::Notice>& notices = p.LoadNotices();
  if (*c.notice) {
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, c.notice);
  } else {
    // The streamed text is evaluated only when the expectation fails, and then there is at least
    // one notice to index.
    EXPECT_TRUE(notices.empty()) << notices[0].text;
  }
  const std::vector<std::string> aside = AsideCopies(dir.Path());
  // An assertion rather than an expectation, because the next line indexes aside[0].
  ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
  if (c.keptAside) EXPECT_EQ(ReadFile(dir.Path() + "/" + aside[0]), c.file);

  // A save, and the next run reads what this one read.
  ASSERT_TRUE(p.SetInt("Music", 1));
  // A second world has its own store, so what it reads can only have come from the file the first
  // one saved. It must also load without a notice: the save has to leave a file that needs no
  // repair.
  test::TestWorld next;
  Prefs& q = Open(next);
  EXPECT_EQ(q.GetInt("Level", -1), c.level);
  EXPECT_EQ(q.GetInt("Money", -1), c.money);
  EXPECT_TRUE(q.LoadNotices().empty());
}

constexpr const char* kKeptAside = "Some saved values could not be read; the file is kept aside";
constexpr const char* kTwice = "Your saved game gave a value twice; the larger is kept";

// The files are raw text because a JSON object built in code could hold neither a key given twice
// nor the chosen spelling of a number. The limits are those of the types: 2147483648 is one past
// the largest 32-bit int, and 1e39 fits a double but not a float, whose largest value is about
// 3.4e38. One bad value costs only itself: with Level at 3000000000, Money is still read as 4. A
// duplicate gives a notice but no copy aside.
INSTANTIATE_TEST_SUITE_P(
    Store, PrefsValues,
    ::testing::Values(
        ReadCase{"a whole number written as a decimal", R"({"ints": {"Level": 5.0, "Money": 1e3}})", 5, 1000, false,
                 ""},
        ReadCase{"the flat form too", R"({"Level": 5.0, "Money": 2E1})", 5, 20, false, ""},
        ReadCase{"a level past 32 bits", R"({"ints": {"Level": 3000000000, "Money": 4}})", -1, 4, true, kKeptAside},
        ReadCase{"coins one past the largest", R"({"ints": {"Level": 9, "Money": 2147483648}})", 9, -1, true,
                 kKeptAside},
        ReadCase{"a fraction among the ints", R"({"ints": {"Level": 2.5, "Money": 1}})", -1, 1, true, kKeptAside},
        ReadCase{"a float past the float range", R"({"ints": {"Level": 2}, "floats": {"ProgressWidth": 1e39}})", 2, -1,
                 true, kKeptAside},
        ReadCase{"a key given twice, the larger first", R"({"ints": {"Level": 40, "Money": 7, "Level": 3}})", 40, 7,
                 false, kTwice},
        ReadCase{"a key given twice, the larger last", R"({"ints": {"Money": 2, "Level": 8, "Money": 30}})", 8, 30,
                 false, kTwice},
        ReadCase{"twice in the flat form", R"({"Level": 6, "Level": 5})", 6, -1, false, kTwice},
        ReadCase{"the same name in a field the store keeps is not a duplicate",
                 R"({"ints": {"Level": 4}, "cloud": {"Level": 1, "Level": 2}})", 4, -1, false, ""}),
    test::CaseName());

TEST_F(PrefsValues, ManyFloatsComeBackBitForBitAndTheFileStaysUnderTheCap) {
  // 60,000 keys of 0.1 under the cap as written; widened to doubles they would
  // be written back as 0.10000000149011612 and pass it.
  nlohmann::json doc = {{"ints", {{"Level", 12}}}, {"floats", nlohmann::json::object()}};
  // An entry such as "k12345":0.1 with its comma takes 13 bytes, so the whole text is about
  // 769,000 bytes. The widened form is 16 characters longer per value, which would add 960,000.
  for (int i = 0; i < 60000; ++i) doc["floats"]["k" + std::to_string(i)] = 0.1;
  const std::string text = doc.dump();
  // If the starting file were itself over the cap, the checks below would no longer be about how
  // floats are written back.
  ASSERT_LT(text.size(), kMaxPrefsFileBytes);
  WriteFile(FilePath(), text);
  Prefs& p = Open(world);
  // Setting one key writes the whole file again, so the 60,000 floats go through the writer as
  // well.
  ASSERT_TRUE(p.SetFloat("ProgressWidth", 600.25f));
  EXPECT_LE(ReadFile(FilePath()).size(), kMaxPrefsFileBytes);
  test::TestWorld next;
  Prefs& q = Open(next);
  EXPECT_TRUE(q.LoadNotices().empty());
  EXPECT_EQ(q.GetInt("Level"), 12);
  // Exact comparison is meant here: the shortest text that names the float must read back as the
  // same bits.
  EXPECT_EQ(q.GetFloat("k59999"), 0.1f);
  EXPECT_EQ(q.GetFloat("ProgressWidth"), 600.25f);
}

TEST_F(PrefsValues, ASaveTooLargeForTheNextStartIsRefusedAndTheFileStays) {
  Prefs& p = Open(world);
  ASSERT_TRUE(p.SetInt("Level", 7));
  const std::string before = ReadFile(FilePath());
  std::vector<Prefs::Entry> many;
  // The fixed part of the key is 27 characters, so the keys alone pass 1,600,000 bytes before
  // digits, quotes and values are counted.
  for (int i = 0; i < 60000; ++i) many.push_back({"a-long-key-that-takes-room-" + std::to_string(i), i});
  EXPECT_FALSE(p.SetAll(many));
  // The refusal must come before the file is touched: the earlier save with Level 7 is still
  // there, byte for byte.
  EXPECT_EQ(ReadFile(FilePath()), before);
  EXPECT_NE(p.SaveError().find("more than the 1 MB"), std::string::npos) << p.SaveError();
  EXPECT_EQ(p.SaveFailure().text,
            "Progress is not being saved (the values are too large to save); the game keeps trying");
}

TEST_F(PrefsValues, ADamagedFileWhoseCopyCannotBeNamedIsLeftAlone) {
  // A folder path so long that "prefs.json" fits in it and
  // "prefs.json.damaged-YYYYMMDD-HHMMSS" does not (ENAMETOOLONG).
  std::string folder = dir.Path();
  while (folder.size() < 4075 - 200) folder += "/" + std::string(200, 'd');
  folder += "/" + std::string(4075 - folder.size() - 1, 'e');
  // Linux allows a path 4096 bytes with its ending zero. "/prefs.json" brings 4075 to 4086, which
  // fits; "/prefs.json.damaged-" with the 15 characters of the time brings it to 4110, which does
  // not.
  ASSERT_EQ(folder.size(), 4075u);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/prefs.json";
  WriteFile(path, "{\"ints\": {\"Level\": ");
  Prefs& p = world.System<Prefs>();
  p.SetFolder(folder);
  EXPECT_FALSE(p.HasKey("Level"));  // loads, and comes back
  EXPECT_FALSE(p.CanSave());
  ASSERT_EQ(p.LoadNotices().size(), 1u);
  EXPECT_EQ(p.LoadNotices()[0].text, "Your saved game cannot be read; this run plays without saving");
  EXPECT_NE(p.LoadNotices()[0].detail.find("could not be moved aside (File name too long)"), std::string::npos)
      << p.LoadNotices()[0].detail;
  // With no copy aside, the damaged file is the only trace of the player's progress, so saving
  // stays refused for the whole run.
  EXPECT_FALSE(p.SetInt("Level", 2));
  EXPECT_EQ(ReadFile(path), "{\"ints\": {\"Level\": ");
}

TEST_F(PrefsValues, OnlyTheNewestDamagedCopiesAreKept) {
  // Copies from earlier days, then damaged files found one start after
  // another: the oldest go, whatever order the names list in.
  for (const char* old : {"prefs.json.damaged-20250101-000000", "prefs.json.damaged-20250101-000000-2",
                          "prefs.json.damaged-20250101-000000-10", "prefs.json.damaged-20240101-235959"})
    WriteFile(dir.Path() + "/" + old, old);
  // Shares the prefix but carries no time, so it must be neither removed nor counted among the
  // copies to keep.
  WriteFile(dir.Path() + "/prefs.json.damaged-notes.txt", "the player's own");
  for (int i = 0; i < 2; ++i) {
    WriteFile(FilePath(), "damaged " + std::to_string(i));
    // Each pass is a new start with its own store; asking for a key is what makes it load the
    // damaged file and move it aside.
    test::TestWorld run;
    Open(run).HasKey("Level");
  }
  std::vector<std::string> kept;
  // Contents are compared, not names, because the names of the two new copies depend on the clock.
  // The older copies were written with their own names as contents, so they can still be told
  // apart.
  for (const std::string& f : AsideCopies(dir.Path())) kept.push_back(ReadFile(dir.Path() + "/" + f));
  std::sort(kept.begin(), kept.end());
  // Three stamped copies remain of six. Among those of the same second, the one ending in -10 is
  // newer than the one ending in -2, though it sorts before it as text.
  EXPECT_EQ(kept, (std::vector<std::string>{"damaged 0", "damaged 1", "prefs.json.damaged-20250101-000000-10",
                                            "the player's own"}));
}

}  // namespace
}  // namespace gs
