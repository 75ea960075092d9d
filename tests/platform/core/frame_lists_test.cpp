// Which components a frame's Update and LateUpdate walks call: components
// switched on and off while the walk runs, idle and picture-only components,
// and a scene loaded at once from inside an Update.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace gs {
namespace {

std::vector<std::string>* g_trace = nullptr;

class Stepper : public Component<Stepper> {
 public:
  std::string id = "s";
  std::function<void()> onUpdate;  // run inside this component's Update, after it is traced
  void Update() override {
    g_trace->push_back(id);
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_trace->push_back(id + ".late"); }
  void Rest(bool idle) { SetIdle(idle); }
  void OnlyForThePicture(bool on) { SetPictureOnly(on); }
};

class FrameListsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  // Components a, b, c, ... each on an object of its own, attached in that
  // order and started.
  void Make(const std::string& ids) {
    for (char id : ids) {
      GameObject* obj = world.CreateObject(std::string(1, id));
      Stepper* s = obj->AddComponent<Stepper>();
      s->id = std::string(1, id);
      steppers.push_back(s);
    }
    world.Step();
    trace.clear();
  }
  // The Updates of one frame (late steps left out).
  std::vector<std::string> Frame() {
    trace.clear();
    world.Step();
    std::vector<std::string> updates;
    for (const std::string& t : trace)
      if (t.find(".late") == std::string::npos) updates.push_back(t);
    return updates;
  }
  std::vector<std::string> trace;
  std::vector<Stepper*> steppers;
  test::TestWorld world;
};

using Calls = std::vector<std::string>;

struct SwitchCase {
  const char* name;
  int target;       // index of the component b's Update acts on (a 0, b 1, c 2, d 3)
  bool objectOff;   // switch the object off (true) or the component (false)
  bool on;          // switched on (true) or off (false) by b
  bool startsOff;   // the target is switched off before the frame
  Calls frame;      // the frame in which b acts
  Calls nextFrame;  // the one after
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchDuringWalk : public FrameListsTest, public ::testing::WithParamInterface<SwitchCase> {};

// A component that comes after the one acting is called in the same frame
// when switched on and skipped when switched off, as in a walk over every
// component; one that comes before has had its turn. Switching the acting
// component itself off never skips the one after it.
TEST_P(SwitchDuringWalk, TakesEffectForTheComponentsStillToCome) {
  const SwitchCase c = GetParam();
  Make("abcd");
  Stepper* target = steppers[static_cast<size_t>(c.target)];
  auto set = [&](bool on) {
    if (c.objectOff) {
      target->gameObject().SetActive(on);
    } else {
      target->SetEnabled(on);
    }
  };
  if (c.startsOff) set(false);
  bool acted = false;
  steppers[1]->onUpdate = [&] {
    if (acted) return;
    acted = true;
    set(c.on);
  };
  EXPECT_EQ(Frame(), c.frame);
  EXPECT_EQ(Frame(), c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Core, SwitchDuringWalk,
    ::testing::Values(
        SwitchCase{"LaterSwitchedOff", 2, false, false, false, {"a", "b", "d"}, {"a", "b", "d"}},
        SwitchCase{"LaterObjectSwitchedOff", 2, true, false, false, {"a", "b", "d"}, {"a", "b", "d"}},
        SwitchCase{"LaterSwitchedOn", 3, false, true, true, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        SwitchCase{"LaterObjectSwitchedOn", 2, true, true, true, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        SwitchCase{"EarlierSwitchedOff", 0, false, false, false, {"a", "b", "c", "d"}, {"b", "c", "d"}},
        SwitchCase{"EarlierSwitchedOn", 0, true, true, true, {"b", "c", "d"}, {"a", "b", "c", "d"}},
        SwitchCase{"ItselfSwitchedOff", 1, false, false, false, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        SwitchCase{"ItselfObjectSwitchedOff", 1, true, false, false, {"a", "b", "c", "d"}, {"a", "c", "d"}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(FrameListsTest, IdleComponentsAreSkippedAndComeBackInTheirPlace) {
  Make("abc");
  steppers[0]->Rest(true);
  steppers[2]->Rest(true);
  EXPECT_EQ(Frame(), (Calls{"b"}));
  EXPECT_EQ(trace, (Calls{"b", "b.late"}));  // idle leaves the late step out too
  // Woken during the walk: c comes later and is called in this frame, a has
  // had its turn.
  steppers[1]->onUpdate = [&] {
    steppers[0]->Rest(false);
    steppers[2]->Rest(false);
  };
  EXPECT_EQ(Frame(), (Calls{"b", "c"}));
  steppers[1]->onUpdate = nullptr;
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
}

TEST_F(FrameListsTest, IdleAndSwitchedOffStaySkippedUntilBothAreUndone) {
  Make("ab");
  steppers[0]->Rest(true);
  steppers[0]->SetEnabled(false);
  steppers[0]->Rest(false);
  EXPECT_EQ(Frame(), (Calls{"b"}));
  steppers[0]->Rest(true);
  steppers[0]->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls{"b"}));
  steppers[0]->Rest(false);
  EXPECT_EQ(Frame(), (Calls{"a", "b"}));
}

TEST_F(FrameListsTest, PictureOnlyComponentsAreSkippedWhileNothingIsDrawn) {
  Make("abc");
  steppers[1]->OnlyForThePicture(true);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  world.SetNothingDrawn(true);
  EXPECT_EQ(Frame(), (Calls{"a", "c"}));
  // A picture-only component started in a world that draws nothing waits too.
  GameObject* late = world.CreateObject("d");
  Stepper* d = late->AddComponent<Stepper>();
  d->id = "d";
  d->OnlyForThePicture(true);
  EXPECT_EQ(Frame(), (Calls{"a", "c"}));
  world.SetNothingDrawn(false);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "d"}));
  steppers[1]->OnlyForThePicture(false);
  world.SetNothingDrawn(true);
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
}

TEST_F(FrameListsTest, ComponentsSpawnedDuringTheWalkStartInTheNextFrame) {
  Make("ab");
  steppers[0]->onUpdate = [&] {
    steppers[0]->onUpdate = nullptr;
    Stepper* n = world.CreateObject("n")->AddComponent<Stepper>();
    n->id = "n";
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b"}));
  EXPECT_EQ(Frame(), (Calls{"a", "b", "n"}));
}

TEST_F(FrameListsTest, DestroyedDuringTheWalkIsStillCalledInThatFrame) {
  Make("abc");
  steppers[0]->onUpdate = [&] {
    steppers[0]->onUpdate = nullptr;
    world.Destroy(&steppers[2]->gameObject());
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  EXPECT_EQ(Frame(), (Calls{"a", "b"}));
}

TEST_F(FrameListsTest, SceneLoadedInsideAnUpdateEndsTheWalk) {
  bool load = false;
  world.RegisterScene("Game", [&](World& w) {
    for (const char* id : {"x", "y"}) {
      Stepper* s = w.CreateObject(id)->AddComponent<Stepper>();
      s->id = id;
      if (s->id == "x")
        s->onUpdate = [&w, &load] {
          if (!load) return;
          load = false;
          w.LoadScene(0);  // at once: this component is gone when the call returns
        };
    }
  });
  world.LoadScene(0);
  EXPECT_EQ(Frame(), (Calls{"x", "y"}));
  load = true;
  trace.clear();
  world.Step();
  // The old y is gone and the new scene's components wait for the next frame;
  // the late step walks the new scene.
  EXPECT_EQ(trace, (Calls{"x", "x.late", "y.late"}));
  EXPECT_EQ(Frame(), (Calls{"x", "y"}));
}

}  // namespace
}  // namespace gs
