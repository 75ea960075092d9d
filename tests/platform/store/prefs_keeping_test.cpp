// What the preferences store keeps: fields it does not know, the flat form of
// a hand-edited file, files it cannot read (which it never writes over), and
// names in the data folder that point elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/files/atomic_file.h"
#include "platform/store/prefs.h"
#include "prefs_fixture.h"
#include "support/case_name.h"
#include "support/data_files.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::FilesIn;
using test::LogLinesContaining;
using test::ReadFile;
using test::WriteFile;

class PrefsKeeping : public test::PrefsFixture {
 protected:
  json FileJson() const { return json::parse(ReadFile(FilePath())); }
};

TEST_F(PrefsKeeping, FieldsThisReleaseDoesNotKnowSurviveASave) {
  WriteFile(FilePath(), R"({"version": 1, "ints": {"Level": 3}, "floats": {},
    "cloud": {"id": "abc", "n": [1, 2]}, "note": "hi"})");
  Prefs& p = Open(world);
  ASSERT_TRUE(p.SetInt("Money", 5));
  const json saved = FileJson();
  EXPECT_EQ(saved["version"], 1);
  EXPECT_EQ(saved["ints"], (json{{"Level", 3}, {"Money", 5}}));
  EXPECT_EQ(saved["cloud"], (json{{"id", "abc"}, {"n", {1, 2}}}));
  EXPECT_EQ(saved["note"], "hi");
}

TEST_F(PrefsKeeping, KeptFieldsThatWouldOutgrowTheFileAreDroppedNotTheValues) {
  // Under the cap as written ("1e9" is 3 bytes), past it as the store writes
  // numbers back ("1000000000.0"): saved as they are, the file would be damaged.
  std::string big = R"({"ints": {"Level": 3}, "floats": {}, "history": [1e9)";
  while (big.size() < kMaxPrefsFileBytes - 100) big += ",1e9";
  WriteFile(FilePath(), big + "]}");
  Prefs& p = Open(world);
  ASSERT_EQ(p.GetInt("Level"), 3);
  ASSERT_TRUE(p.SetInt("Money", 1));
  EXPECT_EQ(LogLinesContaining(world, "take more than 1 MB; dropped"), 1u);
  test::TestWorld next;
  Prefs& q = Open(next);
  EXPECT_EQ(q.GetInt("Level"), 3);
  EXPECT_EQ(q.GetInt("Money"), 1);
  EXPECT_EQ(LogLinesContaining(next, "damaged"), 0u);
}

TEST_F(PrefsKeeping, AFileOfANewerFormatIsReadAndKeepsItsVersion) {
  WriteFile(FilePath(), R"({"version": 7, "ints": {"Level": 3}, "floats": {}, "extra": true})");
  Prefs& p = Open(world);
  EXPECT_EQ(p.GetInt("Level"), 3);
  EXPECT_EQ(LogLinesContaining(world, "newer release (format 7)"), 1u);
  ASSERT_TRUE(p.SetInt("Level", 4));
  const json saved = FileJson();
  EXPECT_EQ(saved["version"], 7);
  EXPECT_EQ(saved["extra"], true);
  EXPECT_EQ(saved["ints"]["Level"], 4);
}

TEST_F(PrefsKeeping, AFileWrittenBeforeVersionsIsVersionOne) {
  WriteFile(FilePath(), R"({"ints": {"Level": 3}, "floats": {"ProgressWidth": 600}})");
  Prefs& p = Open(world);
  EXPECT_EQ(p.GetInt("Level"), 3);
  ASSERT_TRUE(p.SetInt("Level", 4));
  EXPECT_EQ(FileJson()["version"], 1);
}

TEST_F(PrefsKeeping, TheFlatFormIsReadNotOverwritten) {
  // What a hand edit produces: no sections. Whole numbers are ints, others
  // floats, and a field that is not a number is kept as it is.
  WriteFile(FilePath(), R"({"Level": 5, "Money": 9, "Education": 1, "ProgressWidth": 600.5, "Name": "x"})");
  Prefs& p = Open(world);
  EXPECT_EQ(p.GetInt("Level"), 5);
  EXPECT_EQ(p.GetInt("Money"), 9);
  EXPECT_EQ(p.GetInt("Education"), 1);
  EXPECT_EQ(p.GetFloat("ProgressWidth"), 600.5f);
  EXPECT_EQ(LogLinesContaining(world, "damaged"), 0u);
  EXPECT_EQ(LogLinesContaining(world, "has no \"ints\" or \"floats\" section"), 1u);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"});

  // The next save writes the sectioned form with the same values.
  ASSERT_TRUE(p.SetInt("Money", 10));
  const json saved = FileJson();
  EXPECT_EQ(saved["ints"], (json{{"Level", 5}, {"Money", 10}, {"Education", 1}}));
  EXPECT_EQ(saved["floats"]["ProgressWidth"], 600.5);
  EXPECT_EQ(saved["Name"], "x");
}

struct LeftAloneCase {
  const char* what;
  std::function<void(const std::string& path, const std::string& outside)> make;
};

class PrefsLeftAlone : public PrefsKeeping, public ::testing::WithParamInterface<LeftAloneCase> {};

// Not damage: nothing was read. The game plays on first-run values, saves
// nothing over the name, follows no link and waits on no FIFO.
TEST_P(PrefsLeftAlone, IsNeverReadNorWrittenOverAndIsReportedOnce) {
  const std::string outside = dir.Path() + "-outside.json";
  const std::string kept = R"({"version": 1, "ints": {"Level": 9}, "floats": {}})";
  WriteFile(outside, kept);
  GetParam().make(FilePath(), outside);
  const fs::file_type typeBefore = fs::symlink_status(FilePath()).type();

  Prefs& p = Open(world);
  EXPECT_FALSE(p.HasKey("Level"));
  EXPECT_FALSE(p.SetInt("Level", 1));
  EXPECT_FALSE(p.SetInt("Money", 3));
  EXPECT_EQ(p.GetInt("Money"), 3);  // the run goes on in memory
  EXPECT_FALSE(p.Persisted());
  EXPECT_EQ(p.FailedSaves(), 2);
  EXPECT_NE(p.SaveError().find("left as it is"), std::string::npos) << p.SaveError();
  EXPECT_EQ(LogLinesContaining(world, "left as it is"), 1u);
  EXPECT_EQ(LogLinesContaining(world, "damaged"), 0u);

  EXPECT_EQ(fs::symlink_status(FilePath()).type(), typeBefore);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(ReadFile(outside), kept);
  fs::remove(outside);
}

INSTANTIATE_TEST_SUITE_P(
    Store, PrefsLeftAlone,
    ::testing::Values(
        LeftAloneCase{"a symbolic link",
                      [](const std::string& path, const std::string& outside) { fs::create_symlink(outside, path); }},
        LeftAloneCase{"a dangling symbolic link",
                      [](const std::string& path, const std::string&) { fs::create_symlink("/nonexistent", path); }},
        LeftAloneCase{"a FIFO",
                      [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        LeftAloneCase{"a folder", [](const std::string& path, const std::string&) { fs::create_directory(path); }}),
    test::CaseName());

TEST_F(PrefsKeeping, AFileThatCannotBeReadIsLeftAsItIs) {
  const std::string kept = R"({"version": 1, "ints": {"Level": 9, "Money": 42}, "floats": {}})";
  WriteFile(FilePath(), kept);
  ASSERT_EQ(chmod(FilePath().c_str(), 0), 0);
  // Root reads any file: the store runs as an unprivileged user in a child.
  const int code = test::RunInChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    test::TestWorld w;
    Prefs& p = Open(w);
    if (p.HasKey("Level")) return 1;
    if (p.SetInt("Level", 1) || p.Persisted()) return 2;
    if (LogLinesContaining(w, "Permission denied") != 1 || LogLinesContaining(w, "left as it is") != 1) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(FilePath()), kept);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsKeeping, NamesPlantedInTheFolderAreNeverWrittenThrough) {
  const std::string outside = dir.Path() + "-outside";
  WriteFile(outside, "keep me");
  Prefs& p = Open(world);
  ASSERT_TRUE(p.SetInt("Level", 1));
  // Links at the temporary names this process would use next, and at the
  // file itself, planted after it was read.
  const std::string prefix = AtomicTempPrefix(FilePath()) + std::to_string(getpid()) + "-";
  for (int n = 0; n < 3; ++n) fs::create_symlink(outside, prefix + std::to_string(n));
  fs::remove(FilePath());
  fs::create_symlink(outside, FilePath());

  EXPECT_TRUE(p.SetInt("Level", 2));
  EXPECT_EQ(ReadFile(outside), "keep me");
  EXPECT_EQ(fs::symlink_status(FilePath()).type(), fs::file_type::regular);  // the link itself was replaced
  test::TestWorld next;
  EXPECT_EQ(Open(next).GetInt("Level"), 2);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"});  // the links are swept as leftovers
  fs::remove(outside);
}

TEST_F(PrefsKeeping, TheAfterSaveHookRunsOnceForEachWriteThatSucceeds) {
  std::vector<std::string> saved;
  Prefs& p = Open(world);
  p.SetAfterSave([&](const std::string& path) { saved.push_back(path); });
  ASSERT_TRUE(p.SetInt("Level", 2));
  ASSERT_TRUE(p.SetInt("Level", 2));  // unchanged: nothing written
  ASSERT_TRUE(p.SetAll({{"Music", 1}, {"Vibrate", 1}, {"ProgressWidth", 600.f}}));
  EXPECT_EQ(saved, (std::vector<std::string>{FilePath(), FilePath()}));
}

TEST(PrefsWithoutAFolder, PlaysOnInMemoryAndSaysSoOnce) {
  test::TestWorld world;
  Prefs& p = world.System<Prefs>();
  p.SetFolder("");
  EXPECT_FALSE(p.SetInt("Level", 2));
  EXPECT_FALSE(p.SetInt("Money", 1));
  EXPECT_EQ(p.GetInt("Level"), 2);
  EXPECT_EQ(p.FailedSaves(), 2);
  EXPECT_EQ(LogLinesContaining(world, "no data folder"), 1u);
}

}  // namespace
}  // namespace gs
