// The kept level's file as the window writes it (on a worker thread) and as
// the browser and headless runs do (at once): a level removed as its scene
// ends stays removed even with a write still in flight, and a write that
// cannot land says why, either way.
#include "game/runner/level_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// On a worker (the window) or at once (the page, headless runs).
class LevelSaveWrites : public testing::TestWithParam<bool> {};

TEST_P(LevelSaveWrites, ARemovedLevelStaysRemovedWhateverWasInFlight) {
  test::TempDir dir;
  LevelSave save(dir.Path());
  if (GetParam()) save.WriteInBackground();
  const std::string big(200 * 1024, 'r');  // a write that takes a while to land
  for (int i = 0; i < 5; ++i) {
    std::string error;
    ASSERT_TRUE(save.Write(big, error)) << error;
    save.Remove();
    save.Settle();
    EXPECT_FALSE(fs::exists(save.Path())) << "round " << i;
  }
}

TEST_P(LevelSaveWrites, AWriteThatCannotLandSaysWhy) {
  test::TempDir dir;
  LevelSave save(dir.Path() + "/gone");  // a folder that does not exist
  if (GetParam()) save.WriteInBackground();
  std::string error;
  const bool handed = save.Write("record", error);
  if (GetParam()) {
    EXPECT_TRUE(handed);
  } else {
    EXPECT_FALSE(handed);
    EXPECT_NE(error, "");
  }
  save.Settle();
  if (GetParam()) {
    const std::optional<std::string> outcome = save.TakeOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_NE(*outcome, "");
    EXPECT_EQ(save.TakeOutcome(), std::nullopt) << "said once";
  }
}

TEST(LevelSaveOnAWorker, ALandedWriteIsOnDiskAndSaysSo) {
  test::TempDir dir;
  LevelSave save(dir.Path());
  save.WriteInBackground();
  std::string error;
  ASSERT_TRUE(save.Write("record", error));
  save.Settle();
  EXPECT_EQ(save.TakeOutcome(), std::optional<std::string>(""));
  EXPECT_TRUE(fs::exists(save.Path()));
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelSaveWrites, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "OnAWorker" : "AtOnce"; });

}  // namespace
}  // namespace gs
