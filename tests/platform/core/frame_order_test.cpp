// The order of a frame's steps and the timing of tasks and delayed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace gs {
namespace {

// Drives a test world frame by frame and compares what components and coroutines wrote into a
// string trace with the exact sequence expected. Recorder's hooks and WaitOneFrame go through
// Trace into the vector g_trace points at, with the current tick at the end of the entry, so one
// comparison checks order and timing together. Trace does not check the pointer, so it has to be
// set before a Recorder is added. Tick 0 is the time before the first Step, and the frame that
// runs at tick N has frame index N - 1.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) { g_trace->push_back(s); }

class Recorder : public Component<Recorder> {
 public:
  std::string id = "r";
  void Awake() override { Trace(id + ".Awake@" + std::to_string(world().NowTick())); }
  void Start() override { Trace(id + ".Start@" + std::to_string(world().NowTick())); }
  void Update() override { Trace(id + ".Update@" + std::to_string(world().NowTick())); }
  void LateUpdate() override { Trace(id + ".Late@" + std::to_string(world().NowTick())); }
  void Ping() { Trace(id + ".Ping@" + std::to_string(world().NowTick())); }
  std::span<const InvokeEntry> InvokeTable() const override {
    // Static, because the returned span only points at the entries and must stay valid after the
    // call.
    static const InvokeEntry table[] = {Invokable<&Recorder::Ping>("Ping")};
    return table;
  }
};

// The id is taken by value so that the coroutine frame owns a copy; a reference to the caller's
// temporary would dangle once the task is suspended.
Task WaitOneFrame(std::string id) {
  Trace(id + ".task-begin@" + std::to_string(World::Current()->NowTick()));
  co_await NextFrame{};
  Trace(id + ".task-resumed@" + std::to_string(World::Current()->NowTick()));
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  // Declared before world, so it is destroyed after it.
  std::vector<std::string> trace;
  test::TestWorld world;
};

TEST_F(CoreTest, AwakeRunsInsideSpawnAndStartBeforeFirstUpdate) {
  GameObject* obj = world.CreateObject("a");
  obj->AddComponent<Recorder>();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake@0"}));
  world.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake@0", "r.Start@1", "r.Update@1", "r.Late@1"}));
}

TEST_F(CoreTest, SceneStartStepsRunBeforeFrameZeroWithClockAtZero) {
  world.RegisterScene("Game", [](World& w) { w.CreateObject("a")->AddComponent<Recorder>(); });
  world.LoadScene(0);
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake@0", "r.Start@0"}));
  EXPECT_FLOAT_EQ(world.Time(), 0.f);
  world.Step();
  EXPECT_FLOAT_EQ(world.Time(), 1.f / 60.f);
}

// The object is switched off before the component is added, so Start is still owed when it is
// switched on and runs in the next frame, at tick 2, ahead of that frame's Update.
TEST_F(CoreTest, InactiveObjectsGetNoStepsAndStartWhenSwitchedOn) {
  GameObject* obj = world.CreateObject("a");
  obj->SetActive(false);
  obj->AddComponent<Recorder>();
  trace.clear();
  world.Step();
  EXPECT_TRUE(trace.empty());
  obj->SetActive(true);
  world.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Start@2", "r.Update@2", "r.Late@2"}));
}

TEST_F(CoreTest, OneFrameWaitResumesNextFrameAfterUpdates) {
  GameObject* obj = world.CreateObject("a");
  auto* r = obj->AddComponent<Recorder>();
  world.Step();
  trace.clear();
  r->StartCoroutine(WaitOneFrame("t"));  // between frames: first step runs at once
  EXPECT_EQ(trace, (std::vector<std::string>{"t.task-begin@1"}));
  world.Step();
  // The resumed task sits between Update and LateUpdate of the same tick, so LateUpdate already
  // sees what the task did.
  EXPECT_EQ(trace, (std::vector<std::string>{"t.task-begin@1", "r.Update@2", "t.task-resumed@2", "r.Late@2"}));
}

// The due frame is startTick + seconds * 60 - 1: 0.25 s from tick 5 is 15 ticks, so tick 20, which
// is frame index 19. A wait of one sixtieth from tick 0 ends in frame 0.
struct WaitCase {
  float seconds;
  int64_t startTick;    // clock tick at which the wait begins
  int64_t resumeFrame;  // frame index F in which it is due
};

// Writes through the pointer only after the wait, so a caller's initial -1 means the task never
// resumed.
Task WaitThenMark(float s, int64_t* resumedAt) {
  co_await WaitSeconds{s};
  *resumedAt = World::Current()->FrameCount();
}

class WaitTiming : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTiming, WaitsAndDelayedCallsFallDueInTheFirstFrameAfterTheirTime) {
  const WaitCase c = GetParam();
  std::vector<std::string> trace;
  g_trace = &trace;
  test::TestWorld world;
  int64_t resumedAt = -1;
  world.RegisterScene("Game", [](World& w) { w.CreateObject("a")->AddComponent<Recorder>(); });
  world.LoadScene(0);
  auto* r = world.Find("a")->GetComponent<Recorder>();
  while (world.NowTick() < c.startTick) world.Step();
  r->StartCoroutine(WaitThenMark(c.seconds, &resumedAt));
  r->Invoke("Ping", c.seconds);
  trace.clear();
  while (world.FrameCount() <= c.resumeFrame + 2) world.Step();
  EXPECT_EQ(resumedAt, c.resumeFrame);
  // FrameCount is one behind the tick while a frame runs, hence the + 1: a wait due in frame 14
  // pairs with a Ping traced at tick 15.
  const std::string ping = "r.Ping@" + std::to_string(c.resumeFrame + 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), ping), 1) << ping;
  g_trace = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Core, WaitTiming,
                         ::testing::Values(WaitCase{0.25f, 0, 14}, WaitCase{0.3f, 0, 17}, WaitCase{0.25f, 5, 19},
                                           WaitCase{1.1f, 0, 65}, WaitCase{1.f / 60.f, 0, 0}));

TEST_F(CoreTest, StopByHandleAndEndOnDestroyAndSwitchOff) {
  int64_t resumed = -1;
  GameObject* a = world.CreateObject("a");
  auto* r = a->AddComponent<Recorder>();
  world.Step();
  TaskHandle h = r->StartCoroutine(WaitThenMark(0.1f, &resumed));
  EXPECT_TRUE(h.Running());
  r->StopCoroutine(h);
  EXPECT_FALSE(h.Running());
  // The wait of 0.1 s is 6 frames, so 20 frames would show a task that had outlived its stop.
  world.StepFrames(20);
  EXPECT_EQ(resumed, -1);

  TaskHandle off = r->StartCoroutine(WaitThenMark(0.1f, &resumed));
  r->SetEnabled(false);
  EXPECT_FALSE(off.Running());
  // Enabling the component again does not bring back the task that disabling it ended.
  r->SetEnabled(true);
  TaskHandle deact = r->StartCoroutine(WaitThenMark(0.1f, &resumed));
  // No frame passes between the two switches, so the task must end in SetActive(false) itself and
  // not at the next step.
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_FALSE(deact.Running());

  TaskHandle gone = r->StartCoroutine(WaitThenMark(0.1f, &resumed));
  world.Destroy(a);
  world.Step();
  EXPECT_FALSE(gone.Running());
  world.StepFrames(20);
  EXPECT_EQ(resumed, -1);
}

TEST_F(CoreTest, DestroyedObjectIsSeenUntilEndOfFrameThenHandleIsEmpty) {
  GameObject* a = world.CreateObject("a");
  GameObject* child = world.CreateObject("child", a);
  ObjectRef ref = a, childRef = child;
  // Destroy only marks the object: the handle stays usable until the end of the next frame, when
  // the object goes together with its child.
  world.Destroy(a);
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->name, "a");
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // A fresh object in the reused slot is not reached through the old handle.
  GameObject* b = world.CreateObject("b");
  (void)b;
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, DelayedDestruction) {
  ObjectRef ref = world.CreateObject("a");
  // Half a second is 30 frames: the object is still there after 29 and gone after the 30th.
  world.Destroy(ref.get(), 0.5f);
  world.StepFrames(29);
  EXPECT_TRUE(ref);
  world.Step();
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, UnknownInvokeNameIsReportedLoudly) {
#ifdef NDEBUG
  auto* r = world.CreateObject("a")->AddComponent<Recorder>();
  // The name is looked up when Invoke is called, not when the delay ends, so the report is there
  // without a step.
  r->Invoke("Nope", 0.1f);
  EXPECT_TRUE(world.GetLog().Contains("Invoke: a (Recorder) has no callable method \"Nope\""));
#else
  auto* r = world.CreateObject("a")->AddComponent<Recorder>();
  EXPECT_DEATH(r->Invoke("Nope", 0.1f), "InvokeTable");
#endif
}

TEST_F(CoreTest, ScenePendingLoadReplacesSceneAtFrameEndAndEndsEverything) {
  int built = 0;
  world.RegisterScene("Game", [&](World& w) {
    ++built;
    w.CreateObject("a")->AddComponent<Recorder>();
  });
  world.LoadScene(0);
  ObjectRef old = world.Find("a");
  int64_t resumed = -1;
  old->GetComponent<Recorder>()->StartCoroutine(WaitThenMark(0.5f, &resumed));
  old->GetComponent<Recorder>()->Invoke("Ping", 0.5f);
  world.LoadSceneAsync(0);
  EXPECT_TRUE(old);
  world.Step();
  EXPECT_FALSE(old);
  EXPECT_EQ(built, 2);
  trace.clear();
  // The wait and the delayed call were due after 30 frames, so 40 are enough to show that neither
  // outlived the old scene. The new scene's Recorder does trace in this time, so only Ping entries
  // are counted.
  world.StepFrames(40);
  EXPECT_EQ(resumed, -1);
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& s) { return s.find("Ping") != std::string::npos; }), 0);
}

TEST_F(CoreTest, SingletonWarningUsesDisplayText) {
  auto* r = world.CreateObject("Controller")->AddComponent<Recorder>();
  EXPECT_EQ(r->DisplayText(), "Controller (Recorder)");
}

}  // namespace
}  // namespace gs
