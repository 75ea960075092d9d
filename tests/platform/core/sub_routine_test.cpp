// Routines that await other routines: a chain waits where its innermost
// routine waits, and in the frame that one ends the awaiting routines run on
// at once, innermost first. Stopping a chain ends all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace gs {
namespace {

std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& what) { g_trace->push_back(what + "@" + std::to_string(World::Current()->NowTick())); }

class Host : public Component<Host> {
 public:
  TaskHandle task;
};

// depth routines deep; the innermost waits `frames` frames.
Task Chain(int depth, int frames) {
  Trace("begin" + std::to_string(depth));
  if (depth > 1) {
    co_await Chain(depth - 1, frames);
  } else {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
  }
  Trace("end" + std::to_string(depth));
}

class SubRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    host = world.CreateObject("host")->AddComponent<Host>();
    world.Step();  // tick 1: tasks below start between frames, at tick 1
  }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
  test::TestWorld world;
  Host* host = nullptr;
};

struct ChainCase {
  int depth;
  int frames;
};

class ChainTiming : public SubRoutineTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTiming, AwaitingRoutinesGoOnInTheFrameTheInnerOneEnds) {
  const ChainCase c = GetParam();
  TaskHandle h = host->StartCoroutine(Chain(c.depth, c.frames));
  std::vector<std::string> expected;
  for (int d = c.depth; d >= 1; --d) expected.push_back("begin" + std::to_string(d) + "@1");
  const std::string endTick = "@" + std::to_string(1 + c.frames);
  for (int d = 1; d <= c.depth; ++d) expected.push_back("end" + std::to_string(d) + endTick);

  EXPECT_EQ(h.Running(), c.frames > 0);
  world.StepFrames(c.frames);
  EXPECT_EQ(trace, expected);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Core, ChainTiming,
                         ::testing::Values(ChainCase{1, 0}, ChainCase{1, 2}, ChainCase{2, 0}, ChainCase{2, 1},
                                           ChainCase{4, 0}, ChainCase{4, 3}));

// The inner routine of a two-deep chain stops its own task in the frame after
// the start, then either waits a frame or ends at once.
Task StopsItself(Host* host, bool thenWaits) {
  co_await NextFrame{};
  Trace("inner");
  host->StopCoroutine(host->task);
  if (thenWaits) co_await NextFrame{};
  Trace("inner-after-stop");
}

Task AwaitsStopsItself(Host* host, bool thenWaits) {
  co_await StopsItself(host, thenWaits);
  Trace("outer-after-inner");
  co_await NextFrame{};
  Trace("outer-end");
}

TEST_F(SubRoutineTest, AChainThatStopsItselfRunsToItsNextWaitAndNoFurther) {
  host->task = host->StartCoroutine(AwaitsStopsItself(host, /*thenWaits=*/true));
  world.StepFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner@2"}));

  trace.clear();
  host->task = host->StartCoroutine(AwaitsStopsItself(host, /*thenWaits=*/false));
  world.StepFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner@5", "inner-after-stop@5", "outer-after-inner@5"}));
  EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

TEST_F(SubRoutineTest, StoppingOrDestroyingTheOwnerEndsTheWholeChain) {
  TaskHandle h = host->StartCoroutine(Chain(3, 5));
  world.Step();
  host->StopCoroutine(h);
  world.StepFrames(6);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin3@1", "begin2@1", "begin1@1"}));

  trace.clear();
  h = host->StartCoroutine(Chain(3, 5));
  world.Destroy(&host->gameObject());
  world.StepFrames(6);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin3@8", "begin2@8", "begin1@8"}));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

// A sub-routine that starts a task of another component: the new task runs to
// its first wait inside the start, and each chain then resumes on its own.
Task StartsAnother(Host* other) {
  Trace("inner-begin");
  other->StartCoroutine(Chain(2, 1));
  Trace("inner-started");
  co_await NextFrame{};
  Trace("inner-end");
}

Task AwaitsStartsAnother(Host* other) {
  co_await StartsAnother(other);
  Trace("outer-end");
}

TEST_F(SubRoutineTest, ASubRoutineStartingAnotherTaskKeepsBothChains) {
  Host* other = world.CreateObject("other")->AddComponent<Host>();
  TaskHandle h = host->StartCoroutine(AwaitsStartsAnother(other));
  world.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"inner-begin@1", "begin2@1", "begin1@1", "inner-started@1", "inner-end@2",
                                             "outer-end@2", "end1@2", "end2@2"}));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

}  // namespace
}  // namespace gs
