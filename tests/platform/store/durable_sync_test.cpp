// When saves reach durable storage: one sync per frame however many saves it
// made, one at a time, and exactly one more for the saves made while one ran.
#include "platform/store/durable_sync.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

// Steps: 's' a save, 'f' the end of a frame, 'o' the running sync ends well,
// 'x' it fails. `starts` has one mark per step: 'S' where a sync starts, '.'
// where none does (a save never starts one).
struct SyncCase {
  const char* what;
  std::string steps;
  std::string starts;
  bool idle;
};

class DurableSyncSteps : public ::testing::TestWithParam<SyncCase> {};

TEST_P(DurableSyncSteps, StartWhereExpected) {
  SCOPED_TRACE(GetParam().what);
  DurableSync sync;
  std::string starts;
  for (char step : GetParam().steps) {
    bool started = false;
    if (step == 's') sync.Request();
    if (step == 'f') started = sync.TakeStart();
    if (step == 'o' || step == 'x') started = sync.Finished(step == 'o');
    starts += started ? 'S' : '.';
  }
  EXPECT_EQ(starts, GetParam().starts);
  EXPECT_EQ(sync.Idle(), GetParam().idle);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DurableSyncSteps,
    ::testing::Values(SyncCase{"a frame with no save syncs nothing", "ff", "..", true},
                      SyncCase{"two saves in one frame sync once", "ssfof", "..S..", true},
                      SyncCase{"a save while a sync runs waits for it, then syncs at once", "sfsfof", ".S..S.", false},
                      SyncCase{"many saves while one runs make exactly one more", "sfssfsoof", ".S....S..", true},
                      SyncCase{"each frame's saves get their own sync", "sfosfo", ".S..S.", true},
                      SyncCase{"a failed sync is not retried until the next save", "sfxfsf", ".S...S", false},
                      SyncCase{"saves made while a sync fails still get theirs", "sfsx", ".S.S", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DurableSync, CountsFailures) {
  DurableSync sync;
  sync.Request();
  ASSERT_TRUE(sync.TakeStart());
  EXPECT_TRUE(sync.Running());
  sync.Finished(false);
  EXPECT_EQ(sync.Failures(), 1);
  EXPECT_FALSE(sync.Running());
}

}  // namespace
}  // namespace gs
