// Transforms, Euler read-back, re-parenting and template copies.
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace gs {
namespace {

// Checks object poses, the active flag down a hierarchy, and what a copy of a template takes with
// it. The tests build small trees in a fresh world, change one link or switch at a time and read
// the result back from the descendants. Vectors are compared within kEps, since rotations leave
// small float errors. Holder gives the tree a component whose enabled state and object references
// can be followed through moves and copies.
constexpr float kEps = 1e-3f;

// Compares plain numbers with no wrap-around for angles, so 359.9999 does not match 0.
void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 readBack;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, AnglesComeBackNormalisedTo0To360) {
  test::TestWorld world;
  GameObject* o = world.CreateObject("o");
  o->SetLocalEulerAngles(GetParam().in);
  ExpectVec(o->LocalEulerAngles(), GetParam().readBack);
}

// Whole turns are dropped and negative angles moved up by one turn: -15 reads back as 345, 380 as
// 20 and 720 as 0.
INSTANTIATE_TEST_SUITE_P(Core, EulerReadBack,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-15, 0, 0}, {345, 0, 0}}, EulerCase{{0, 380, 0}, {0, 20, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{720, 105, 58}, {0, 105, 58}}));

TEST(Transform, WorldPositionFollowsParentAndReparentKeepsWorld) {
  test::TestWorld world;
  GameObject* parent = world.CreateObject("p");
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalEulerAngles({0, 90, 0});
  GameObject* child = world.CreateObject("c", parent);
  child->SetLocalPosition({0, 0, 1});
  ExpectVec(child->Position(), {2, 2, 3});  // +z turned 90 degrees about y becomes +x
  child->SetParent(nullptr);
  ExpectVec(child->Position(), {2, 2, 3});
  // With false the local numbers are kept instead of the world pose. As a root the child had (2,
  // 2, 3) for both, so that becomes its offset from the parent and the child moves in the world.
  child->SetParent(parent, false);
  ExpectVec(child->LocalPosition(), {2, 2, 3});
  EXPECT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(parent->GetChild(0), child);
  EXPECT_EQ(parent->GetChild(1), nullptr);
  // The parent is moved and turned, so a world position has to be converted into its space to read
  // back as the origin.
  child->SetPosition({0, 0, 0});
  ExpectVec(child->Position(), {0, 0, 0});
}

TEST(Transform, ActiveInHierarchyFollowsAncestors) {
  test::TestWorld world;
  GameObject* p = world.CreateObject("p");
  GameObject* c = world.CreateObject("c", p);
  p->SetActive(false);
  // The child's own switch is untouched by the parent's; only the combined flag changes.
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_FALSE(c->ActiveInHierarchy());
}

class Holder : public Component<Holder> {
 public:
  // One reference is set to an object inside the template and the other to one outside it, because
  // a copy must treat the two differently.
  ObjectRef own;
  ObjectRef outside;
  int value = 0;
};

// The hierarchy's flag is kept, not worked out on each read: it must follow
// every switch, move and copy down to the deepest descendant.
TEST(Transform, ActiveInHierarchyFollowsSwitchesMovesAndCopies) {
  test::TestWorld world;
  GameObject* p = world.CreateObject("p");
  GameObject* c = world.CreateObject("c", p);
  GameObject* g = world.CreateObject("g", c);
  const Holder* part = g->AddComponent<Holder>();
  p->SetActive(false);
  EXPECT_FALSE(g->ActiveInHierarchy());
  EXPECT_FALSE(part->IsActiveAndEnabled());
  EXPECT_FALSE(world.CreateObject("born under an inactive parent", g)->ActiveInHierarchy());
  // Both p and c are off now, so switching p on alone must not switch g on.
  c->SetActive(false);
  p->SetActive(true);
  EXPECT_FALSE(g->ActiveInHierarchy()) << "its own parent is still off";
  c->SetActive(true);
  EXPECT_TRUE(g->ActiveInHierarchy());
  EXPECT_TRUE(part->IsActiveAndEnabled());

  GameObject* off = world.CreateObject("off");
  off->SetActive(false);
  c->SetParent(off);
  EXPECT_FALSE(g->ActiveInHierarchy()) << "moved under an inactive object";
  EXPECT_FALSE(part->IsActiveAndEnabled());
  c->SetParent(nullptr);
  EXPECT_TRUE(g->ActiveInHierarchy()) << "moved back to the root";

  GameObject* tmpl = world.CreateTemplate("t");
  GameObject* hidden = world.CreateTemplate("hidden", tmpl);
  // This object's own switch stays on; it is inactive only through hidden, so switching hidden on
  // in a copy is enough to bring it back.
  world.CreateTemplate("shown", hidden)->AddComponent<Holder>();
  hidden->SetActive(false);
  // Covers a copy at the root, under an active parent and under an inactive one; p was switched on
  // again above, so the flag on is true, true, false.
  for (GameObject* parent : {static_cast<GameObject*>(nullptr), p, off}) {
    GameObject* copy = world.Instantiate(*tmpl, parent);
    const bool on = !parent || parent->ActiveInHierarchy();
    EXPECT_EQ(copy->ActiveInHierarchy(), on);
    EXPECT_FALSE(copy->GetChild(0)->ActiveInHierarchy());
    GameObject* shown = copy->GetChild(0)->GetChild(0);
    EXPECT_FALSE(shown->ActiveInHierarchy());
    EXPECT_FALSE(shown->GetComponent<Holder>()->IsActiveAndEnabled());
    copy->GetChild(0)->SetActive(true);
    EXPECT_EQ(shown->ActiveInHierarchy(), on);
    EXPECT_EQ(shown->GetComponent<Holder>()->IsActiveAndEnabled(), on);
  }
}

TEST(Templates, CopiesCarryTagsChildrenComponentsAndOwnReferences) {
  test::TestWorld world;
  GameObject* outside = world.CreateObject("outside");
  GameObject* tmpl = world.CreateTemplate("Jewel");
  tmpl->tag = "Ball";
  tmpl->SetLocalPosition({5, 0, 0});
  GameObject* c0 = world.CreateTemplate("model0", tmpl);
  // The child's own switch is off, to show that a copy carries it over.
  world.CreateTemplate("model1", tmpl)->SetActive(false);
  auto* h = tmpl->AddComponent<Holder>();
  h->own = c0;
  h->outside = outside;
  h->value = 7;

  GameObject* free = world.Instantiate(*tmpl);
  ExpectVec(free->Position(), {5, 0, 0});
  EXPECT_EQ(free->tag, "Ball");
  ASSERT_EQ(free->ChildCount(), 2);
  EXPECT_EQ(free->GetChild(0)->name, "model0");
  EXPECT_FALSE(free->GetChild(1)->ActiveSelf());
  auto* fh = free->GetComponent<Holder>();
  ASSERT_NE(fh, nullptr);
  EXPECT_EQ(fh->value, 7);
  // The reference into the template now leads to the copy's own child, while the outside one still
  // leads to the same object.
  EXPECT_EQ(fh->own.get(), free->GetChild(0));
  EXPECT_EQ(fh->outside.get(), outside);

  GameObject* parent = world.CreateObject("parent");
  parent->SetLocalPosition({0, 10, 0});
  GameObject* child = world.Instantiate(*tmpl, parent);
  EXPECT_EQ(child->Parent(), parent);
  // The template's position is used as the local one under the new parent: (5, 0, 0) + (0, 10, 0).
  ExpectVec(child->Position(), {5, 10, 0});
  EXPECT_EQ(world.Find("Jewel"), free);  // templates are not part of the scene
}

}  // namespace
}  // namespace gs
