// The build fingerprint tells apart what a saved level or a shared run may be
// continued by: any change to a tuning file's bytes, a file added or renamed,
// gives another fingerprint, and the same folder always the same one.
#include "game/runner/build_fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

TEST(BuildFingerprint, EveryChangeToTheTuningFolderShows) {
  test::TempDir dir;
  const std::string& d = dir.Path();
  auto reset = [&] {
    for (const auto& e : std::filesystem::directory_iterator(d)) std::filesystem::remove(e.path());
    test::WriteFile(d + "/level.json", "{\"a\": 1}");
    test::WriteFile(d + "/camera.json", "{\"b\": 2}");
  };
  reset();
  const BuildFingerprint base = FingerprintWithTuning(d);
  EXPECT_EQ(FingerprintWithTuning(d), base);
  EXPECT_EQ(base.code, ThisBuild().code);
  EXPECT_NE(base.code, 0u);
  EXPECT_FALSE(base.machine.empty());

  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"one byte of a file", [&] { test::WriteFile(d + "/level.json", "{\"a\": 2}"); }},
      {"a file added", [&] { test::WriteFile(d + "/new.json", "{}"); }},
      {"a file renamed", [&] { std::filesystem::rename(d + "/camera.json", d + "/camera2.json"); }},
      {"bytes moved from one file to the other",
       [&] {
         test::WriteFile(d + "/level.json", "{\"a\": 1}{\"b\"");
         test::WriteFile(d + "/camera.json", ": 2}");
       }},
  };
  for (const auto& c : cases) {
    reset();
    c.change();
    const BuildFingerprint changed = FingerprintWithTuning(d);
    EXPECT_NE(changed.tuning, base.tuning) << c.what;
    EXPECT_FALSE(changed.SameGame(base)) << c.what;
    EXPECT_NE(changed.Id(), base.Id()) << c.what;
  }
}

}  // namespace
}  // namespace gs
