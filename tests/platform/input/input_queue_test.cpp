// Touch events wait for their frame and arrive, in order, at its start.
#include "platform/input/input_queue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_input.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Follows touch events from being queued to being seen by a component. The first test drives
// InputQueue alone: what is due at a frame comes out sorted by frame, the rest stays. The others
// run a whole world, where InputSystem hands each event to its observer and the widgets before the
// components update. Describe turns an event into text such as "move@4:2", with the frame and the
// whole part of x, so that order can be compared as strings; its names are indexed by the event
// type and must keep that enum's order.
std::string Describe(const TouchEvent& e) {
  static const char* kNames[] = {"down", "move", "up", "press"};
  return std::string(kNames[static_cast<int>(e.type)]) + "@" + std::to_string(e.frame) + ":" +
         (e.type == TouchEvent::Type::NamedPress ? e.name : std::to_string(static_cast<int>(e.position.x)));
}

struct QueueCase {
  const char* what;
  std::vector<TouchEvent> pushed;
  int64_t takeAt;
  std::vector<std::string> taken;
  size_t left;
};
// GoogleTest finds this by its name and prints the case's text instead of its raw bytes.
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.what; }

class InputQueueTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(InputQueueTest, TakesWhatIsDueInFrameOrderKeepingPushOrder) {
  const QueueCase& c = GetParam();
  InputQueue queue;
  for (const TouchEvent& e : c.pushed) queue.Push(e);
  std::vector<TouchEvent> out;
  queue.TakeDue(c.takeAt, out);
  std::vector<std::string> taken;
  for (const TouchEvent& e : out) taken.push_back(Describe(e));
  EXPECT_EQ(taken, c.taken) << c.what;
  EXPECT_EQ(queue.Size(), c.left) << c.what;
}

// Due means a frame at or before takeAt. In the sorting case, frames 7, 2, 7, 4 come out as 2, 4,
// 7, 7, and the lift stays ahead of the press because it was pushed first; a sort that is not
// stable could swap them.
INSTANTIATE_TEST_SUITE_P(Cases, InputQueueTest,
                         ::testing::Values(QueueCase{"nothing due yet", {TouchEvent::Down(5, {1, 0})}, 4, {}, 1},
                                           QueueCase{"one frame's events keep their order",
                                                     {TouchEvent::Down(3, {1, 0}), TouchEvent::Move(3, {2, 0}),
                                                      TouchEvent::Up(3, {3, 0})},
                                                     3,
                                                     {"down@3:1", "move@3:2", "up@3:3"},
                                                     0},
                                           QueueCase{"pushed out of frame order come out sorted",
                                                     {TouchEvent::Up(7, {3, 0}), TouchEvent::Down(2, {1, 0}),
                                                      TouchEvent::Press(7, "playButton"), TouchEvent::Move(4, {2, 0})},
                                                     7,
                                                     {"down@2:1", "move@4:2", "up@7:3", "press@7:playButton"},
                                                     0},
                                           QueueCase{"late events go at once, later ones wait",
                                                     {TouchEvent::Down(1, {1, 0}), TouchEvent::Up(9, {2, 0})},
                                                     5,
                                                     {"down@1:1"},
                                                     1}));

class Probe : public Component<Probe> {
 public:
  // Belongs to the test and must be set before the first step, because Update uses it unchecked.
  std::vector<std::string>* trace = nullptr;
  void Update() override {
    trace->push_back("update@" + std::to_string(world().FrameCount()) +
                     " down=" + std::to_string(world().System<UiSystem>().IsPointerDown()));
  }
};

TEST(InputSystem, DeliversEachEventAtTheStartOfItsFrameToTheObserverAndTheWidgets) {
  test::TestWorld world;
  std::vector<std::string> trace;
  world.CreateObject("probe")->AddComponent<Probe>()->trace = &trace;
  auto& input = world.System<InputSystem>();
  input.SetObserver([&](const TouchEvent& e) { trace.push_back(Describe(e)); });
  HeadlessInput headless(world);
  // Three moves of 100 pixels follow the down at frame 1, on frames 2, 3 and 4. The lift shares
  // frame 4 with the last move, so that frame's update already sees the pointer up.
  headless.Drag(1, {100, 500}, {400, 500}, 3);
  world.StepFrames(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"update@0 down=0", "down@1:100", "update@1 down=1", "move@2:200",
                                             "update@2 down=1", "move@3:300", "update@3 down=1", "move@4:400",
                                             "up@4:400", "update@4 down=0"}));
  // One down, three moves and one up.
  EXPECT_EQ(input.DeliveredCount(), 5u);
  EXPECT_TRUE(input.Queue().Empty());
  EXPECT_EQ(world.System<UiSystem>().PointerPosition(), glm::vec2(400, 500));
}

TEST(InputSystem, EventsSurviveASceneLoad) {
  // Input queued before a scene reload arrives after it: the systems outlive scenes.
  test::TestWorld world;
  world.RegisterScene("Game", [](World& w) { w.CreateObject("root"); });
  world.LoadScene(0);
  HeadlessInput headless(world);
  // Due at frame 2: the step before the reload is frame 0, the two after it are 1 and 2. If the
  // reload set the frame count back to 0, the event would still be waiting at the end.
  headless.Feed(TouchEvent::Move(2, {321, 0}));
  world.Step();
  world.LoadScene(0);
  world.StepFrames(2);
  EXPECT_EQ(world.System<UiSystem>().PointerPosition().x, 321.f);
}

}  // namespace
}  // namespace gs
