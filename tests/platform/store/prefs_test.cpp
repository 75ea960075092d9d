// The preferences store: values across processes, type rules, damaged files,
// failed writes, and writers killed mid-write.
#include "platform/store/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "prefs_fixture.h"
#include "support/case_name.h"
#include "support/data_files.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

using test::FilesIn;
using test::LogLinesContaining;
using test::ReadFile;
using test::WriteFile;

// Runs `body` in a child process with its own world and store on `folder`;
// returns the child's exit code (or 128 + signal).
int InChild(const std::string& folder, const std::function<int(Prefs&)>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code;
    {
      test::TestWorld world;
      Prefs& prefs = world.System<Prefs>();
      prefs.SetFolder(folder);
      code = body(prefs);
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

using PrefsTest = test::PrefsFixture;

TEST_F(PrefsTest, ValuesWrittenByOneProcessAreReadByTheNext) {
  const int written = InChild(dir.Path(), [](Prefs& p) {
    const bool ok = p.SetInt("Level", 7) && p.SetInt("Min", INT_MIN) && p.SetInt("Max", INT_MAX) &&
                    p.SetFloat("ProgressWidth", 600.f) && p.SetFloat("Tenth", 0.1f) && p.SetFloat("NegZero", -0.f) &&
                    p.SetFloat("Big", FLT_MAX) && p.SetFloat("Tiny", FLT_TRUE_MIN);
    return ok ? 0 : 1;
  });
  ASSERT_EQ(written, 0);

  Prefs& p = Open(world);
  EXPECT_EQ(p.GetInt("Level"), 7);
  EXPECT_EQ(p.GetInt("Min"), INT_MIN);
  EXPECT_EQ(p.GetInt("Max"), INT_MAX);
  EXPECT_EQ(p.GetFloat("ProgressWidth"), 600.f);
  EXPECT_EQ(p.GetFloat("Tenth"), 0.1f);  // bit for bit, not merely close
  EXPECT_TRUE(std::signbit(p.GetFloat("NegZero", 1.f)));
  EXPECT_EQ(p.GetFloat("Big"), FLT_MAX);
  EXPECT_EQ(p.GetFloat("Tiny"), FLT_TRUE_MIN);
  EXPECT_FALSE(p.HasKey("Money"));

  // And back: this process's change is what the next one sees.
  ASSERT_TRUE(p.SetInt("Level", 8));
  ASSERT_TRUE(p.DeleteKey("Tenth"));
  EXPECT_EQ(InChild(dir.Path(), [](Prefs& q) { return q.GetInt("Level") == 8 && !q.HasKey("Tenth") ? 0 : 1; }), 0);
}

TEST_F(PrefsTest, ValuesOutliveASceneLoad) {
  world.RegisterScene("Game", [](World&) {});
  Prefs& p = Open(world);
  p.SetInt("Money", 3);
  world.LoadScene(0);
  world.LoadSceneAsync(0);
  world.Step();
  EXPECT_EQ(world.System<Prefs>().GetInt("Money"), 3);
}

TEST_F(PrefsTest, AKeyOfTheWrongTypeReadsAsAbsent) {
  Prefs& p = Open(world);
  p.SetFloat("ProgressWidth", 600.f);
  p.SetInt("Level", 4);
  EXPECT_TRUE(p.HasKey("ProgressWidth"));
  EXPECT_EQ(p.GetInt("ProgressWidth", -1), -1);
  EXPECT_EQ(p.GetFloat("Level", -1.f), -1.f);

  // Storing under the other type replaces the value, in memory and on disk.
  p.SetInt("ProgressWidth", 5);
  EXPECT_EQ(p.GetFloat("ProgressWidth", -1.f), -1.f);
  test::TestWorld next;
  Prefs& q = Open(next);
  EXPECT_EQ(q.GetInt("ProgressWidth"), 5);
  EXPECT_EQ(q.GetFloat("ProgressWidth", -1.f), -1.f);
}

TEST_F(PrefsTest, EntriesOfTypesTheStoreDoesNotHoldAreDroppedOneByOne) {
  WriteFile(FilePath(), R"({"version": 1,
    "ints": {"Level": 3, "Half": 2.5, "Huge": 10000000000, "Name": "x", "Flag": true, "Dup": 1},
    "floats": {"ProgressWidth": 600, "Text": "wide", "Dup": 2.0}})");
  Prefs& p = Open(world);
  EXPECT_EQ(p.GetInt("Level"), 3);
  EXPECT_EQ(p.GetFloat("ProgressWidth"), 600.f);  // an integral number is a fine float
  EXPECT_EQ(p.GetInt("Dup"), 1);
  for (const char* gone : {"Half", "Huge", "Name", "Flag", "Text"}) {
    EXPECT_FALSE(p.HasKey(gone)) << gone;
    EXPECT_EQ(LogLinesContaining(world, std::string(".") + gone + " "), 1u) << gone;
  }
  // The file as it was is kept aside, and what was read is saved at once.
  const std::vector<std::string> files = FilesIn(dir.Path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "prefs.json");
  EXPECT_TRUE(files[1].starts_with("prefs.json.damaged-")) << files[1];
  EXPECT_NE(ReadFile(dir.Path() + "/" + files[1]).find("10000000000"), std::string::npos);
  test::TestWorld next;
  EXPECT_EQ(Open(next).GetInt("Level"), 3);
}

TEST_F(PrefsTest, ANonFiniteFloatIsRefusedAndChangesNothing) {
  Prefs& p = Open(world);
  ASSERT_TRUE(p.SetFloat("ProgressWidth", 600.f));
  EXPECT_FALSE(p.SetFloat("ProgressWidth", NAN));
  EXPECT_FALSE(p.SetFloat("ProgressWidth", INFINITY));
  EXPECT_EQ(p.GetFloat("ProgressWidth"), 600.f);
  test::TestWorld next;
  EXPECT_EQ(Open(next).GetFloat("ProgressWidth"), 600.f);
}

struct DamagedCase {
  const char* what;
  std::string contents;
};

class PrefsDamaged : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamaged, IsMovedAsideReportedOnceAndTheGameStartsFresh) {
  const std::string bytes = GetParam().contents;
  WriteFile(FilePath(), bytes);
  Prefs& p = Open(world);
  EXPECT_FALSE(p.HasKey("Level"));
  EXPECT_EQ(LogLinesContaining(world, "damaged"), 1u);

  const std::vector<std::string> files = FilesIn(dir.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].starts_with("prefs.json.damaged-")) << files[0];
  // prefs.json.damaged-YYYYMMDD-HHMMSS
  EXPECT_EQ(files[0].size(), std::string("prefs.json.damaged-20261222-203000").size()) << files[0];
  EXPECT_EQ(ReadFile(dir.Path() + "/" + files[0]), bytes);  // kept as it was, for a look later

  // The first-run values are stored afresh and read by the next run.
  ASSERT_TRUE(p.SetInt("Level", 1));
  test::TestWorld next;
  EXPECT_EQ(Open(next).GetInt("Level"), 1);
  EXPECT_EQ(LogLinesContaining(next, "damaged"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, PrefsDamaged,
    ::testing::Values(DamagedCase{"empty", ""}, DamagedCase{"cut short", R"({"version": 1, "ints": {"Level": 3)"},
                      DamagedCase{"garbage", std::string("\x00\xff\x13garbage", 10)},
                      DamagedCase{"not an object", "[1, 2, 3]"},
                      DamagedCase{"section of the wrong kind", R"({"ints": [3], "floats": {}})"},
                      DamagedCase{"a number too large for a double", R"({"ints": {"Level": 1e400}})"},
                      DamagedCase{"version of the wrong kind", R"({"version": "2", "ints": {}})"},
                      DamagedCase{"version below one", R"({"version": 0, "ints": {}})"},
                      DamagedCase{"nested too deeply",
                                  "{\"x\": " + std::string(100, '[') + std::string(100, ']') + "}"},
                      // A 200 MB file is refused the same way without being loaded.
                      DamagedCase{"over the size cap", R"({"ints": {}})" + std::string(kMaxPrefsFileBytes, ' ')}),
    test::CaseName());

TEST_F(PrefsTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteFile(FilePath(), "first");
  {
    test::TestWorld w;
    Open(w).HasKey("Level");
  }
  WriteFile(FilePath(), "second");
  {
    test::TestWorld w;
    Open(w).HasKey("Level");
  }
  std::vector<std::string> aside;
  for (const std::string& f : FilesIn(dir.Path())) aside.push_back(ReadFile(dir.Path() + "/" + f));
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, AFailedWriteKeepsTheValueSaysSoOnceAndIsRetried) {
  // The data folder's path runs through a plain file: nothing can be created.
  const std::string blocker = dir.Path() + "/blocker";
  WriteFile(blocker, "");
  test::TestWorld w;
  Prefs& p = w.System<Prefs>();
  p.SetFolder(blocker + "/data");
  EXPECT_FALSE(p.SetInt("Level", 2));
  EXPECT_FALSE(p.SetInt("Money", 5));
  EXPECT_EQ(p.GetInt("Level"), 2);
  EXPECT_EQ(p.GetInt("Money"), 5);
  EXPECT_FALSE(p.Persisted());
  EXPECT_EQ(LogLinesContaining(w, "could not save"), 1u);
  // What a front end reads to tell the player once.
  EXPECT_EQ(p.FailedSaves(), 2);
  EXPECT_NE(p.SaveError().find("could not save"), std::string::npos) << p.SaveError();

  // Once the folder can be made, setting even an unchanged value writes it all.
  fs::remove(blocker);
  EXPECT_TRUE(p.SetInt("Money", 5));
  EXPECT_TRUE(p.Persisted());
  test::TestWorld next;
  Prefs& q = next.System<Prefs>();
  q.SetFolder(blocker + "/data");
  EXPECT_EQ(q.GetInt("Level"), 2);
  EXPECT_EQ(q.GetInt("Money"), 5);
}

TEST_F(PrefsTest, AFullDiskLeavesTheStoredFileAsItWas) {
  {
    Prefs& p = Open(world);
    ASSERT_TRUE(p.SetInt("Level", 9));
  }
  const std::string before = ReadFile(FilePath());
  // The child may write no file larger than the current one: any longer
  // contents fail part-way, as on a full disk.
  const int code = InChild(dir.Path(), [&](Prefs& p) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    if (p.GetInt("Level") != 9) return 3;
    if (p.SetInt("AKeyLongEnoughToMakeTheFileGrowPastTheLimit", 123456789)) return 4;  // must not claim success
    if (p.GetInt("AKeyLongEnoughToMakeTheFileGrowPastTheLimit") != 123456789) return 5;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(FilePath()), before);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"});  // no temporary file left
}

TEST_F(PrefsTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewContents) {
  // Enough other keys that each write takes a while and a cut is easy to see.
  constexpr int kOtherKeys = 300;
  {
    nlohmann::json doc = {{"version", 1}, {"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()}};
    for (int i = 0; i < kOtherKeys; ++i) {
      doc["ints"]["Key" + std::to_string(i)] = i * 1000;
      doc["floats"]["Width" + std::to_string(i)] = i + 0.5;
    }
    doc["ints"]["Gen"] = 0;
    WriteFile(FilePath(), doc.dump(2));
  }
  std::mt19937 rng(20261222);
  int gen = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(pipeFds[0]);
      test::TestWorld w;
      Prefs& p = w.System<Prefs>();
      p.SetFolder(dir.Path());
      // 'b' as each write begins, 'e' once it has returned.
      for (int g = p.GetInt("Gen") + 1;; ++g) {
        if (write(pipeFds[1], "b", 1) != 1) _exit(2);
        if (!p.SetInt("Gen", g)) _exit(1);
        if (write(pipeFds[1], "e", 1) != 1) _exit(2);
      }
    }
    close(pipeFds[1]);
    // Let a few writes finish, timing the last one, then kill the writer at a
    // random moment inside the next write.
    using Clock = std::chrono::steady_clock;
    const int writesBefore = std::uniform_int_distribution<int>(1, 3)(rng);
    int acked = 0;
    Clock::time_point began = Clock::now();
    Clock::duration lasted{};
    char byte;
    while (true) {
      ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
      if (byte == 'b') {
        began = Clock::now();
        if (acked == writesBefore) break;
      } else {
        lasted = Clock::now() - began;
        ++acked;
      }
    }
    const auto killAt = began + Clock::duration(std::uniform_int_distribution<int64_t>(0, lasted.count())(rng));
    while (Clock::now() < killAt) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own: exit " << WEXITSTATUS(status);
    while (read(pipeFds[0], &byte, 1) == 1) acked += byte == 'e';
    close(pipeFds[0]);

    test::TestWorld reader;
    Prefs& p = Open(reader);
    const int now = p.GetInt("Gen", -1);
    // Every acknowledged write is there; at most one more finished before the kill.
    EXPECT_TRUE(now == gen + acked || now == gen + acked + 1) << "Gen " << now << " after " << gen << " + " << acked;
    EXPECT_EQ(LogLinesContaining(reader, "damaged"), 0u);
    for (int i = 0; i < kOtherKeys; i += 37) {
      EXPECT_EQ(p.GetInt("Key" + std::to_string(i), -1), i * 1000);
      EXPECT_EQ(p.GetFloat("Width" + std::to_string(i), -1.f), i + 0.5f);
    }
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"});  // the killed writer's temp file is swept
    gen = now;
    if (HasFatalFailure() || HasFailure()) break;
  }
}

}  // namespace
}  // namespace gs
