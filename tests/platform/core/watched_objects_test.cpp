// Watched objects note their changes in the world's list, once each until
// the list is taken: what counts as a change, what does not for an object
// watched without its poses, and what the list leaves out.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Applies one change to a watched object or its parent and checks whether the object turns up in
// the list the world hands over. A case goes through Watch, the change made twice, and two calls
// of TakeChangedObjects: the first must give the object once or not at all, the second nothing.
// The last test mixes watched, unwatched and destroyed objects in one list. Plain is there to give
// an object a component that can be switched off.
class Plain : public Component<Plain> {};

struct ChangeCase {
  const char* name;
  bool poses;  // watched with its poses
  // Runs twice in a row, so the switching and re-parenting cases toggle; a second run that
  // restores the first state must still leave the object noted.
  std::function<void(GameObject& obj, GameObject& parent)> change;
  bool noted;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class WatchedChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WatchedChange, IsNotedAsItShouldBe) {
  const ChangeCase& c = GetParam();
  test::TestWorld world;
  GameObject* parent = world.CreateObject("parent");
  GameObject* obj = world.CreateObject("obj", parent);
  obj->AddComponent<Plain>();
  obj->Watch(c.poses);
  std::vector<GameObject*> changed;
  world.TakeChangedObjects(changed);
  ASSERT_TRUE(changed.empty()) << "watching alone notes nothing";
  c.change(*obj, *parent);
  c.change(*obj, *parent);  // twice: still noted once
  world.TakeChangedObjects(changed);
  EXPECT_EQ(changed, c.noted ? std::vector<GameObject*>{obj} : std::vector<GameObject*>{});
  // The vector still holds the result of the first take, so this also shows that a take replaces
  // its contents and does not append.
  world.TakeChangedObjects(changed);
  EXPECT_TRUE(changed.empty()) << "the list was taken";
}

// The cases with poses off show that moves are then ignored, while a new parent or a switch is
// still noted. ParentMovedOnly expects nothing although the object's world position changes with
// its parent.
const ChangeCase kChanges[] = {
    {"LocalPosition", true, [](GameObject& o, GameObject&) { o.SetLocalPosition(o.LocalPosition() + 1.f); }, true},
    {"WorldPosition", true, [](GameObject& o, GameObject&) { o.SetPosition(o.Position() + 1.f); }, true},
    {"Rotation", true,
     [](GameObject& o, GameObject&) {
       o.SetLocalEulerAngles({0, 10, 0});
     },
     true},
    {"Scale", true, [](GameObject& o, GameObject&) { o.SetLocalScale(o.LocalScale() * 2.f); }, true},
    {"PoseUnwatched", false, [](GameObject& o, GameObject&) { o.SetLocalPosition(o.LocalPosition() + 1.f); }, false},
    {"ParentMovedOnly", true, [](GameObject&, GameObject& p) { p.SetLocalPosition(p.LocalPosition() + 1.f); }, false},
    {"NewParent", false, [](GameObject& o, GameObject& p) { o.SetParent(o.Parent() ? nullptr : &p); }, true},
    {"SwitchedOff", false, [](GameObject& o, GameObject&) { o.SetActive(!o.ActiveSelf()); }, true},
    {"ParentSwitchedOff", false, [](GameObject&, GameObject& p) { p.SetActive(!p.ActiveSelf()); }, true},
    {"ComponentSwitchedOff", false,
     [](GameObject& o, GameObject&) {
       Plain* c = o.GetComponent<Plain>();
       c->SetEnabled(!c->Enabled());
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Core, WatchedChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(WatchedObjects, DestroyedOnesAndUnwatchedOnesAreLeftOut) {
  test::TestWorld world;
  GameObject* gone = world.CreateObject("gone");
  GameObject* kept = world.CreateObject("kept");
  GameObject* unwatched = world.CreateObject("unwatched");
  gone->Watch(true);
  kept->Watch(true);
  gone->SetLocalPosition({1, 0, 0});
  unwatched->SetLocalPosition({1, 0, 0});
  kept->SetLocalPosition({1, 0, 0});
  // The object is already noted here, so its destruction in the next step has to keep it out of
  // the list.
  world.Destroy(gone);
  world.Step();
  std::vector<GameObject*> changed;
  world.TakeChangedObjects(changed);
  EXPECT_EQ(changed, std::vector<GameObject*>{kept});
}

}  // namespace
}  // namespace gs
