// The hook a backend makes saves durable with never runs for a write that
// failed (prefs_keeping_test.cpp shows it runs once for each that succeeded).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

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
