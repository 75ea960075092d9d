// The hook a backend makes saves durable with runs after each write that
// reached the file, and only then.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

TEST(PrefsAfterSave, RunsOnceForEachWriteThatSucceeds) {
  test::TempDir dir;
  test::TestWorld world;
  Prefs& p = world.System<Prefs>();
  p.SetFolder(dir.Path());
  std::vector<std::string> saved;
  p.SetAfterSave([&](const std::string& path) { saved.push_back(path); });
  ASSERT_TRUE(p.SetInt("Level", 2));
  ASSERT_TRUE(p.SetInt("Level", 2));  // unchanged: nothing written
  ASSERT_TRUE(p.SetFloat("ProgressWidth", 600.f));
  EXPECT_EQ(saved, (std::vector<std::string>{p.FilePath(), p.FilePath()}));
}

TEST(PrefsAfterSave, DoesNotRunForAWriteThatFailed) {
  // The data folder's path runs through a plain file: nothing can be created.
  test::TempDir dir;
  std::ofstream(dir.Path() + "/blocker") << "";
  test::TestWorld world;
  Prefs& p = world.System<Prefs>();
  p.SetFolder(dir.Path() + "/blocker/data");
  int saves = 0;
  p.SetAfterSave([&](const std::string&) { ++saves; });
  EXPECT_FALSE(p.SetInt("Level", 2));
  EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace gs
