// The tuning files are read once per process: a game already going plays on
// with what it read, whatever becomes of the files (an edit, a file caught
// half saved), into its next level and every later scene. Their fingerprint
// follows every byte of every file and not the folder they lie in, so a copy
// of them (a sweep's on a cluster) fingerprints as the original.
#include "game/scene/tuning_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/runner/game_session.h"
#include "game/runner/session_driver.h"
#include "platform/ui/ui_system.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

// A copy of the tuning files, named by GEMSPIRE_ASSETS_DIR while it lives.
class TuningCopy {
 public:
  explicit TuningCopy(const std::string& folder) : assets_(folder + "/assets") {
    std::filesystem::create_directories(assets_);
    std::filesystem::copy(std::string(GEMSPIRE_ASSETS_DIR) + "/tuning", assets_ + "/tuning",
                          std::filesystem::copy_options::recursive);
    setenv("GEMSPIRE_ASSETS_DIR", assets_.c_str(), 1);
  }
  ~TuningCopy() {
    unsetenv("GEMSPIRE_ASSETS_DIR");
    TuningFiles::Forget();
  }
  std::string File(const std::string& name) const { return assets_ + "/tuning/" + name; }

 private:
  std::string assets_;
};

TEST(TuningFiles, AGameGoingPlaysOnWithWhatItReadWhateverBecomesOfTheFiles) {
  test::TempDir dir;
  TuningCopy copy(dir.Path());
  ParseResult parsed = ParseRunnerOptions({"--headless", "--data-dir", dir.Path() + "/data", "--seed", "3",
                                           "--skip-tutorial", "--autoplay", "--levels", "2"});
  ASSERT_EQ(parsed.error, "");
  std::ostringstream out, err;
  SessionDriver driver(parsed.options, FrontEnd::kHeadless, out, err);
  ASSERT_TRUE(driver.Ok()) << err.str();
  driver.GetWorld().System<UiSystem>().SetScreenSize(1080, 1920);
  ASSERT_TRUE(driver.Start()) << err.str();
  // The first level under way, its level file is caught half saved.
  for (int i = 0; i < 200; ++i) ASSERT_FALSE(driver.Step());
  const std::string level = test::ReadFile(copy.File("level.json"));
  test::WriteFile(copy.File("level.json"), level.substr(0, level.size() / 2));
  while (!driver.Step()) {
  }
  EXPECT_EQ(driver.Finish(), 0) << err.str();
  EXPECT_EQ(driver.Levels().size(), 2u) << "the second level was built from what the first read";
  // A fresh process reads the file as it now is.
  TuningFiles::Forget();
  EXPECT_NE(GameSession::CheckSceneData(), "");
}

TEST(TuningFiles, TheFingerprintFollowsEveryByteOfEveryFileButNotTheirFolder) {
  test::TempDir dir;
  TuningFiles::Forget();
  const std::string original = TuningFiles::Fingerprint();
  EXPECT_EQ(original.size(), 16u);
  TuningCopy copy(dir.Path());
  EXPECT_EQ(TuningFiles::Fingerprint(), original);
  for (const std::string& name : TuningFiles::Names()) {
    SCOPED_TRACE(name);
    const std::string text = test::ReadFile(copy.File(name));
    test::WriteFile(copy.File(name), text + " ");
    TuningFiles::Forget();
    EXPECT_NE(TuningFiles::Fingerprint(), original);
    test::WriteFile(copy.File(name), text);
    TuningFiles::Forget();
    EXPECT_EQ(TuningFiles::Fingerprint(), original);
  }
}

}  // namespace
}  // namespace gs
