// The first-run keys: only missing ones are created, a key of the wrong type
// counts as missing, and all of them reach the disk in one write, even when
// the first launch is killed part-way.
#include "game/progress/first_run_keys.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>

#include "support/case_name.h"
#include "support/data_files.h"
#include "support/game_scene_fixture.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

constexpr float kMeasured = 600.f;  // the width the layout gives the bar
const char* const kKeys[] = {"Level", "Music", "Vibrate", "Education", "Money", "ColorMarks", "ProgressWidth"};

struct FirstRunCase {
  const char* what;
  std::string file;  // the preferences file before the first-run step ("" for none)
  std::map<std::string, int> ints;
  float progressWidth;
  size_t droppedLines;  // one per key replaced because its value was unusable
  size_t writes;
};

class FirstRun : public ::testing::TestWithParam<FirstRunCase> {
 protected:
  test::TempDir dir;
  test::TestWorld world;
};

TEST_P(FirstRun, CreatesOnlyWhatIsMissingInOneWrite) {
  const FirstRunCase& c = GetParam();
  if (!c.file.empty()) test::WriteFile(dir.Path() + "/prefs.json", c.file);
  Prefs& prefs = world.System<Prefs>();
  prefs.SetFolder(dir.Path());
  size_t writes = 0;
  prefs.SetAfterSave([&](const std::string&) { ++writes; });

  CreateFirstRunKeys(prefs, kMeasured);

  for (const auto& [key, value] : c.ints) {
    EXPECT_TRUE(prefs.HasInt(key)) << key;
    EXPECT_EQ(prefs.GetInt(key), value) << key;
  }
  EXPECT_TRUE(prefs.HasFloat("ProgressWidth"));
  EXPECT_EQ(prefs.GetFloat("ProgressWidth"), c.progressWidth);
  EXPECT_EQ(test::LogLinesContaining(world, "dropped, and it gets its first-run value"), c.droppedLines);
  EXPECT_EQ(writes, c.writes);
  EXPECT_TRUE(prefs.Persisted());
}

const std::map<std::string, int> kFresh = {{"Level", 1},     {"Music", 1}, {"Vibrate", 1},
                                           {"Education", 0}, {"Money", 0}, {"ColorMarks", 0}};

INSTANTIATE_TEST_SUITE_P(
    Ui, FirstRun,
    ::testing::Values(
        FirstRunCase{"a first run", "", kFresh, kMeasured, 0, 1},
        // The coins and the finished tutorial outlive a lost "Level".
        FirstRunCase{"Level missing",
                     R"({"ints": {"Money": 42, "Education": 1}})",
                     {{"Level", 1}, {"Music", 1}, {"Vibrate", 1}, {"Education", 1}, {"Money", 42}},
                     kMeasured,
                     0,
                     1},
        FirstRunCase{"everything there",
                     R"({"ints": {"Level": 7, "Music": 0, "Vibrate": 0, "Education": 1, "Money": 3,
                                  "ColorMarks": 1}, "floats": {"ProgressWidth": 512.5}})",
                     {{"Level", 7}, {"Music", 0}, {"Vibrate", 0}, {"Education", 1}, {"Money", 3}, {"ColorMarks", 1}},
                     512.5f,
                     0,
                     0},
        // A save from before the colour marks: they start off, and nothing else changes.
        FirstRunCase{"a save without ColorMarks",
                     R"({"ints": {"Level": 7, "Music": 0, "Vibrate": 0, "Education": 1, "Money": 3},
                         "floats": {"ProgressWidth": 512.5}})",
                     {{"Level", 7}, {"Music", 0}, {"Vibrate", 0}, {"Education", 1}, {"Money", 3}, {"ColorMarks", 0}},
                     512.5f,
                     0,
                     1},
        // An integer width read as a float was 0 for good: it is measured again.
        FirstRunCase{"ProgressWidth stored as an integer",
                     R"({"ints": {"Level": 7, "Music": 1, "Vibrate": 1, "Education": 1, "Money": 3,
                                  "ProgressWidth": 600}})",
                     {{"Level", 7}, {"Music", 1}, {"Vibrate", 1}, {"Education", 1}, {"Money", 3}},
                     kMeasured,
                     1,
                     1},
        FirstRunCase{"ProgressWidth negative",
                     R"({"ints": {"Level": 2, "Music": 1, "Vibrate": 1, "Education": 1, "Money": 0},
                         "floats": {"ProgressWidth": -40}})",
                     {{"Level", 2}, {"Music", 1}, {"Vibrate", 1}, {"Education", 1}, {"Money", 0}},
                     kMeasured,
                     1,
                     1},
        FirstRunCase{"Education stored as a float",
                     R"({"ints": {"Level": 4, "Music": 1, "Vibrate": 1, "Money": 8},
                         "floats": {"Education": 1.0, "ProgressWidth": 600}})",
                     {{"Level", 4}, {"Music", 1}, {"Vibrate", 1}, {"Education", 0}, {"Money", 8}},
                     kMeasured,
                     1,
                     1}),
    test::CaseName());

using FirstRunScene = test::GameSceneFixture;

TEST_F(FirstRunScene, TheInterfaceKeepsStoredKeysAndMeasuresTheBar) {
  test::WriteFile(dir.Path() + "/prefs.json", R"({"ints": {"Money": 42, "Education": 1, "ProgressWidth": 5}})");
  Load({});
  EXPECT_EQ(prefs().GetInt("Money"), 42);
  EXPECT_EQ(prefs().GetInt("Education"), 1);
  EXPECT_EQ(prefs().GetInt("Level"), 1);
  EXPECT_EQ(prefs().GetInt("Music"), 1);
  ASSERT_TRUE(prefs().HasFloat("ProgressWidth"));
  EXPECT_GT(prefs().GetFloat("ProgressWidth"), 100.f);
}

// Counts the first-run keys in the store on `folder`: all of them or none is right.
int StoredKeys(const std::string& folder) {
  test::TestWorld w;
  Prefs& p = w.System<Prefs>();
  p.SetFolder(folder);
  int n = 0;
  for (const char* key : kKeys) n += p.HasKey(key);
  return n;
}

TEST(FirstRunKill, AFirstLaunchKilledAtAnyMomentLeavesAllTheKeysOrNone) {
  using Clock = std::chrono::steady_clock;
  // Runs the first-run step in a child on a fresh folder; the child says 'b'
  // as the step begins and 'e' once it returns. Kills it `killAfter` past 'b'
  // (never, when negative); returns how long the step took or ran.
  auto launch = [](const std::string& folder, Clock::duration killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return Clock::duration::zero();
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      test::TestWorld w;
      Prefs& p = w.System<Prefs>();
      p.SetFolder(folder);
      p.HasKey("Level");  // the file is read before the clock starts
      if (write(fds[1], "b", 1) != 1) _exit(2);
      CreateFirstRunKeys(p, kMeasured);
      if (write(fds[1], "e", 1) != 1) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    const bool began = read(fds[0], &byte, 1) == 1;
    const Clock::time_point start = Clock::now();
    if (began && killAfter >= Clock::duration::zero()) {
      while (Clock::now() < start + killAfter) {
      }
      kill(pid, SIGKILL);
    }
    while (read(fds[0], &byte, 1) == 1) {
    }
    const Clock::duration took = Clock::now() - start;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return took;
  };

  Clock::duration lasted{};
  for (int i = 0; i < 3; ++i) {
    test::TempDir dir;
    lasted = std::max(lasted, launch(dir.Path(), Clock::duration(-1)));
    ASSERT_EQ(StoredKeys(dir.Path()), static_cast<int>(std::size(kKeys)));
  }
  std::mt19937 rng(20261222);
  for (int round = 0; round < 60; ++round) {
    test::TempDir dir;
    launch(dir.Path(), Clock::duration(std::uniform_int_distribution<int64_t>(0, lasted.count())(rng)));
    const int stored = StoredKeys(dir.Path());
    EXPECT_TRUE(stored == 0 || stored == static_cast<int>(std::size(kKeys)))
        << "round " << round << ": " << stored << " of the " << std::size(kKeys) << " keys";
  }
}

}  // namespace
}  // namespace gs
