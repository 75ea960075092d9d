// The grid must never lose a pair: with a body held still at many places among
// hundreds of volumes of every shape and size (negative coordinates, volumes
// across cell borders, one volume larger than the grid takes per cell, volumes
// off their object's origin under turned and stretched parents), its contacts
// are exactly what the plain overlap query, which looks at every volume, finds
// there. A few bodies are simply listed, more go into the grid: both ways are
// checked, the second with a crowd of other bodies standing far off.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/random.h"

namespace gs::test {
namespace {

class BroadPhaseTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BroadPhaseTest, ContactsMatchAQueryOverEveryVolume) {
  Random rng(7);
  auto coord = [&] { return rng.Range(-6.f, 6.f); };
  GameObject* turned = world.CreateObject("turned");
  turned->SetLocalEulerAngles({0, 30, 10});
  turned->SetLocalScale({1, 2, 0.5f});
  GameObject* nested = world.CreateObject("nested", turned);
  nested->SetLocalPosition({1, -1, 0});
  nested->SetLocalEulerAngles({40, 0, 0});
  nested->SetLocalScale(glm::vec3(1.5f));
  GameObject* parents[] = {nullptr, turned, nested};
  for (int i = 0; i < 400; ++i) {
    const glm::vec3 pos(coord(), coord(), coord());
    const std::string name = "v" + std::to_string(i);
    GameObject* obj = nullptr;
    switch (i % 3) {
      case 0:
        obj = Sphere(name, pos, rng.Range(0.05f, 0.6f), true);
        break;
      case 1:
        obj = Capsule(name, pos, rng.Range(0.05f, 0.3f), rng.Range(0.2f, 2.5f), CapsuleAxis(i % 2 ? 0 : 2), true);
        break;
      default:
        obj = Box(name, pos, {rng.Range(0.05f, 1.5f), rng.Range(0.05f, 1.5f), rng.Range(0.05f, 1.5f)}, true);
        break;
    }
    obj->SetLocalEulerAngles({rng.Range(0.f, 360.f), rng.Range(0.f, 360.f), 0});
    obj->GetComponent<Collider>()->center = {rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), 0};
    if (GameObject* parent = parents[i % 5 < 3 ? i % 5 : 0]) obj->SetParent(parent, false);
  }
  Box("floor", {0, -5, 0}, {40, 1, 40}, true);
  GameObject* probe = Sphere("probe", {0, 0, 0}, 0.4f, false);
  Kinematic(probe);
  for (int i = 0; i < GetParam(); ++i)
    Kinematic(Sphere("far" + std::to_string(i), {100.f + 3.f * static_cast<float>(i), 0, 0}, 0.4f, false));
  int checked = 0;
  for (int k = 0; k < 60; ++k) {
    probe->SetPosition({coord(), coord(), coord()});
    world.StepFrames(2);  // the second step holds still, so only where it stands counts
    const size_t expected = Physics().OverlapSphere(probe->Position(), 0.4f).size() - 1;  // less the probe itself
    EXPECT_EQ(static_cast<size_t>(Physics().ContactCount(VolumeOf(probe))), expected) << "at place " << k;
    checked += expected > 0;
  }
  EXPECT_GT(checked, 10);  // the scene is dense enough to mean something
}

INSTANTIATE_TEST_SUITE_P(Bodies, BroadPhaseTest, ::testing::Values(0, 12), [](const ::testing::TestParamInfo<int>& i) {
  return i.param == 0 ? std::string("OneBody") : std::string("ACrowdOfBodies");
});

}  // namespace
}  // namespace gs::test
