// The store with its writes on a worker thread, as the window has it: a save
// is on its way until its outcome is taken in at a frame's end (or by
// SaveNow), saves made meanwhile land as the latest, a write that fails is
// said once and retried as before, nothing given is lost when the store
// goes, and an outcome older than a save that could not even be handed over
// never passes for that save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "prefs_fixture.h"
#include "support/data_files.h"
#include "support/test_world.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class PrefsInBackground : public test::PrefsFixture {
 protected:
  Prefs& OpenInBackground(test::TestWorld& w) {
    Prefs& p = Open(w);
    p.SaveInBackground();
    return p;
  }
  // The value a later run reads.
  int Stored(const char* key) {
    test::TestWorld next;
    return Open(next).GetInt(key, -1);
  }
  // Frames until the store says everything is on disk; false when it does
  // not within a few seconds of wall time (the worker runs on its own).
  static bool StepUntilPersisted(test::TestWorld& w, Prefs& p) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!p.Persisted() && std::chrono::steady_clock::now() < until) w.StepFrames(1);
    return p.Persisted();
  }
};

TEST_F(PrefsInBackground, ASaveIsOnItsWayUntilAFrameTakesItsOutcomeIn) {
  Prefs& p = OpenInBackground(world);
  int landed = 0;
  p.SetAfterSave([&](const std::string&) { ++landed; });
  EXPECT_FALSE(p.SetInt("Level", 4)) << "not on disk yet";
  EXPECT_FALSE(p.Persisted());
  EXPECT_EQ(p.GetInt("Level"), 4);
  ASSERT_TRUE(StepUntilPersisted(world, p));
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(p.FailedSaves(), 0);
  EXPECT_EQ(Stored("Level"), 4);
}

TEST_F(PrefsInBackground, SavesMadeWhileOneIsOnItsWayLandAsTheLatest) {
  Prefs& p = OpenInBackground(world);
  for (int level = 1; level <= 40; ++level) p.SetAll({{"Level", level}, {"Money", 2 * level}});
  EXPECT_TRUE(p.SaveNow());
  EXPECT_TRUE(p.Persisted());
  EXPECT_EQ(Stored("Level"), 40);
  EXPECT_EQ(Stored("Money"), 80);
  EXPECT_EQ(test::FilesIn(dir.Path()), std::vector<std::string>{"prefs.json"}) << "no temporary file left";
}

TEST_F(PrefsInBackground, AWriteThatFailsIsSaidOnceItsOutcomeIsInAndIsRetriedUntilItLands) {
  Prefs& p = OpenInBackground(world);
  p.SetInt("Level", 1);
  ASSERT_TRUE(p.SaveNow());
  // Then a folder in the save file's place: the rename over it fails.
  fs::remove(FilePath());
  fs::create_directories(FilePath() + "/in-the-way");
  p.SetInt("Level", 2);
  p.SetInt("Money", 5);
  EXPECT_FALSE(p.SaveNow());
  EXPECT_FALSE(p.Persisted());
  EXPECT_GE(p.FailedSaves(), 1);
  EXPECT_NE(p.SaveError().find("could not save " + FilePath()), std::string::npos) << p.SaveError();
  EXPECT_EQ(test::LogLinesContaining(world, "could not save"), 1u);

  fs::remove_all(FilePath());
  world.StepFrames(Prefs::kRetryFrames);  // the retry is handed over
  ASSERT_TRUE(StepUntilPersisted(world, p));
  EXPECT_EQ(test::LogLinesContaining(world, "saved " + FilePath() + " again"), 1u);
  EXPECT_EQ(Stored("Level"), 2);
  EXPECT_EQ(Stored("Money"), 5);
}

TEST_F(PrefsInBackground, AWriteOnItsWayWhenTheStoreGoesIsFinished) {
  {
    test::TestWorld w;
    OpenInBackground(w).SetInt("Level", 12);
  }
  EXPECT_EQ(Stored("Level"), 12);
}

TEST_F(PrefsInBackground, AnOlderWriteLandingNeverPassesForASaveTooLargeToHandOver) {
  Prefs& p = OpenInBackground(world);
  p.SetInt("Level", 7);  // on its way
  std::vector<Prefs::Entry> many;
  for (int i = 0; i < 1100; ++i) many.push_back({std::to_string(i) + std::string(1000, 'k'), i});  // over 1 MB
  EXPECT_FALSE(p.SetAll(many));  // refused at once: more than a save holds
  EXPECT_FALSE(p.SaveNow());
  EXPECT_FALSE(p.Persisted()) << "the values set last are not on disk";
  EXPECT_NE(p.SaveError().find("more than the 1 MB"), std::string::npos) << p.SaveError();
}

}  // namespace
}  // namespace gs
