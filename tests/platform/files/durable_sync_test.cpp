// When saves reach durable storage: one sync per frame however many saves it
// made, one at a time, and exactly one more for the saves made while one ran;
// a failed one is owed still and tried again after a wait that grows.
#include "platform/files/durable_sync.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

// Steps: 's' a save, 'f' the end of a frame, 'o' the running sync ends well,
// 'x' it fails, 'r' the wait after a failure is over, 'h' the page hides (an
// urgent start). `starts` has one mark per step: 'S' where a sync starts, '.'
// where none does (a save never starts one).
struct SyncCase {
  const char* what;
  std::string steps;
  std::string starts;
  bool idle;
  bool failing = false;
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
    if (step == 'h') started = sync.TakeStart(true);
    if (step == 'r') sync.RetryDue();
    if (step == 'o' || step == 'x') started = sync.Finished(step == 'o');
    starts += started ? 'S' : '.';
  }
  EXPECT_EQ(starts, GetParam().starts);
  EXPECT_EQ(sync.Idle(), GetParam().idle);
  EXPECT_EQ(sync.Failing(), GetParam().failing);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DurableSyncSteps,
    ::testing::Values(SyncCase{"a frame with no save syncs nothing", "ff", "..", true},
                      SyncCase{"two saves in one frame sync once", "ssfof", "..S..", true},
                      SyncCase{"a save while a sync runs waits for it, then syncs at once", "sfsfof", ".S..S.", false},
                      SyncCase{"many saves while one runs make exactly one more", "sfssfsoof", ".S....S..", true},
                      SyncCase{"each frame's saves get their own sync", "sfosfo", ".S..S.", true},
                      SyncCase{"a failed sync waits: neither frames nor saves start it", "sfxfsff", ".S.....", false,
                               true},
                      SyncCase{"once the wait is over the next frame retries", "sfxfrf", ".S...S", false, true},
                      SyncCase{"a retry that succeeds ends the failing", "sfxrfo", ".S..S.", true},
                      SyncCase{"saves made while a failing sync ran are retried with it", "sfsxrfof", ".S...S..", true},
                      SyncCase{"a hiding page starts the owed sync during the wait", "sfxh", ".S.S", false, true},
                      SyncCase{"a hiding page with nothing owed starts nothing", "sfoh", ".S..", true}),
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

TEST(DurableSync, TheWaitDoublesWithEachFailureInARowUpToItsCap) {
  DurableSync sync;
  std::string delays;
  auto fail = [&] {
    sync.Request();
    sync.RetryDue();
    ASSERT_TRUE(sync.TakeStart());
    sync.Finished(false);
    delays += std::to_string(sync.RetryDelayMs()) + " ";
  };
  for (int i = 0; i < 7; ++i) fail();
  EXPECT_EQ(delays, "500 1000 2000 4000 8000 16000 16000 ");
  sync.RetryDue();
  ASSERT_TRUE(sync.TakeStart());
  sync.Finished(true);
  fail();  // a success in between starts the count again
  EXPECT_EQ(sync.RetryDelayMs(), DurableSync::kFirstRetryMs);
}

}  // namespace
}  // namespace gs
