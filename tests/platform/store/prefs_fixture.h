#pragma once
// A preferences store over a fresh temporary data folder, opened by a world of
// its own; a test may open the same folder from a second world (a later run).
#include <gtest/gtest.h>

#include <string>

#include "platform/store/prefs.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs::test {

class PrefsFixture : public ::testing::Test {
 protected:
  Prefs& Open(TestWorld& w) {
    Prefs& p = w.System<Prefs>();
    p.SetFolder(dir.Path());
    return p;
  }
  std::string FilePath() const { return dir.Path() + "/prefs.json"; }
  TempDir dir;
  TestWorld world;
};

}  // namespace gs::test
