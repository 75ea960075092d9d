// Volumes without a body are kept in grids of their parents' frames, and a
// step looks only at those near a body's path; a volume is filed again when
// its object moves in its parent's frame, changes parent, is switched, or
// gains or loses a body. Nothing may be missed for it: a helix of jewels and
// rings turning, climbing and, for a while, stretched unevenly, struck by
// fast throws and brushed by a large slow volume while its volumes glide,
// change parent, are switched, fall as free bodies, are destroyed and are
// spawned, must hear the very same entries, frame by frame, as the same game
// with every volume tested at every step. Small scenes show each way a volume
// could be missed on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/random.h"

namespace gs::test {
namespace {

struct Scene {
  TestWorld world;
  std::vector<std::string> entries;
  GameObject* level = nullptr;
  GameObject* nest = nullptr;
  std::vector<GameObject*> jewels;
  std::vector<GameObject*> balls;
  GameObject* slow = nullptr;
  int spawned = 0;

  GameObject* Volume(const std::string& name, GameObject* parent) {
    GameObject* obj = world.CreateObject(name, parent);
    auto* r = obj->AddComponent<EntryRecorder>();
    r->log = &entries;
    r->onEnter = [this](EntryRecorder&, GameObject&) {
      entries.back() = std::to_string(world.NowTick()) + " " + entries.back();
    };
    return obj;
  }
  GameObject* Jewel(GameObject* parent, int slot) {
    GameObject* j = Volume("j" + std::to_string(spawned++), parent);
    const float a = glm::radians(20.f * static_cast<float>(slot));
    j->SetLocalPosition({0.5f * std::sin(a), -0.18f * static_cast<float>(slot) + 4.f, 0.5f * std::cos(a)});
    auto* c = j->AddComponent<CapsuleCollider>();
    c->radius = 0.09f;
    c->height = 0.18f;
    c->isTrigger = true;
    jewels.push_back(j);
    return j;
  }
};

std::vector<std::string> Play(bool everyVolume) {
  Scene s;
  World& w = s.world;
  w.System<PhysicsWorld>().SetCheckEveryVolume(everyVolume);
  Random rng(11);
  s.level = w.CreateObject("level");
  s.level->SetLocalPosition({0, 20, 0});
  s.nest = w.CreateObject("nest", s.level);
  s.nest->SetLocalPosition({0, -4, 0});
  for (int i = 0; i < 120; ++i) s.Jewel(i % 7 == 3 ? s.nest : s.level, i);
  for (int i = 0; i < 12; ++i) {
    GameObject* ring = s.Volume("ring" + std::to_string(i), s.level);
    ring->SetLocalPosition({0, -2.f * static_cast<float>(i) + 4.f, 0});
    auto* box = ring->AddComponent<BoxCollider>();
    box->size = {1.3f, 0.08f, 1.3f};
    box->isTrigger = true;
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* loose = s.Volume("loose" + std::to_string(i), nullptr);
    loose->SetLocalPosition({rng.Range(-0.6f, 0.6f), rng.Range(-10.f, 20.f), rng.Range(-0.6f, 0.6f)});
    auto* c = loose->AddComponent<SphereCollider>();
    c->radius = 0.1f;
    c->isTrigger = true;
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* ball = s.Volume("ball" + std::to_string(i), nullptr);
    auto* c = ball->AddComponent<CapsuleCollider>();
    c->radius = 0.07f;
    c->height = 0.18f;
    PhysicsTest::Kinematic(ball);
    s.balls.push_back(ball);
  }
  s.slow = s.Volume("slow", nullptr);
  s.slow->AddComponent<SphereCollider>()->radius = 0.6f;
  PhysicsTest::Kinematic(s.slow);

  for (int frame = 0; frame < 300; ++frame) {
    // The helix turns and climbs; for a while its frame is stretched unevenly.
    s.level->SetLocalEulerAngles({0, 1.8f * static_cast<float>(frame), 0});
    s.level->SetLocalPosition({0, 20.f - 0.04f * static_cast<float>(frame), 0});
    s.level->SetLocalScale(frame > 100 && frame < 160 ? glm::vec3(1.f, 1.3f, 0.8f) : glm::vec3(1.f));
    s.nest->SetLocalEulerAngles({0, -2.f * static_cast<float>(frame), 0});
    // Throws rise fast along lines at the helix's radius; the slow volume climbs on the axis.
    for (size_t b = 0; b < s.balls.size(); ++b) {
      GameObject* ball = s.balls[b];
      glm::vec3 p = ball->Position();
      if (p.y > 22.f || frame == 0) {
        const float a = rng.Range(0.f, 6.2832f);
        p = {0.5f * std::sin(a), rng.Range(-14.f, 0.f), 0.5f * std::cos(a)};
      }
      ball->SetPosition(p + glm::vec3(0, 0.35f + 0.1f * static_cast<float>(b), 0));
    }
    s.slow->SetPosition({0, -12.f + 0.06f * static_cast<float>(frame), 0});
    // What the game does to its chain now and then.
    for (int e = 0; e < 3; ++e) {
      if (s.jewels.empty()) break;
      const size_t k = static_cast<size_t>(rng.Range(0, static_cast<int>(s.jewels.size())));
      GameObject* j = s.jewels[k];
      switch (rng.Range(0, 9)) {
        case 0:  // glides a little in its frame
          j->SetLocalPosition(j->LocalPosition() + glm::vec3(0, -0.05f, 0));
          break;
        case 1:  // changes parent, keeping its place
          j->SetParent(j->Parent() == s.level ? s.nest : s.level, true);
          break;
        case 2:
          j->SetActive(!j->ActiveSelf());
          break;
        case 3: {
          Collider& c = *j->GetComponent<Collider>();
          c.SetEnabled(!c.Enabled());
          break;
        }
        case 4:  // knocked loose: it falls as a free body, and is taken away a while later
          w.System<PhysicsWorld>().AddBody(*j);
          w.Destroy(j, 0.5f);
          s.jewels.erase(s.jewels.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        case 5:  // a body for a moment, then none again
          if (Rigidbody* body = j->GetComponent<Rigidbody>()) {
            body->SetEnabled(!body->Enabled());
          } else {
            PhysicsTest::Kinematic(j);
          }
          break;
        case 6:
          w.Destroy(j);
          s.jewels.erase(s.jewels.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        case 7:
          s.Jewel(rng.Range(0, 2) ? s.level : s.nest, rng.Range(0, 120));
          break;
        default:
          j->SetLocalScale(glm::vec3(rng.Range(0.7f, 1.4f)));
          break;
      }
    }
    if (frame == 200) s.nest->SetActive(false);
    if (frame == 220) s.nest->SetActive(true);
    w.Step();
  }
  return s.entries;
}

// Small scenes, each with one way a volume could be missed: a body's path
// meets it only after it has changed where the grid filed it.
struct MissCase {
  const char* name;
  // Builds the scene: `target` is the standing volume, `ball` a body that
  // rises 0.1 a frame from y = -2 along x = -0.5, z = 0.
  std::function<void(Scene&, GameObject* parent, GameObject* target)> setUp;
  std::function<void(Scene&, GameObject* parent, GameObject* target, int frame)> everyFrame;
};
void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> PlaySmall(const MissCase& c, bool everyVolume) {
  Scene s;
  s.world.System<PhysicsWorld>().SetCheckEveryVolume(everyVolume);
  GameObject* parent = s.world.CreateObject("parent");
  GameObject* target = s.Volume("target", parent);
  target->SetLocalPosition({0.5f, 0, 0});
  auto* sphere = target->AddComponent<SphereCollider>();
  sphere->radius = 0.1f;
  sphere->isTrigger = true;
  GameObject* ball = s.Volume("ball", nullptr);
  ball->AddComponent<SphereCollider>()->radius = 0.05f;
  PhysicsTest::Kinematic(ball);
  c.setUp(s, parent, target);
  for (int frame = 0; frame < 40; ++frame) {
    ball->SetPosition({-0.5f, -2.f + 0.1f * static_cast<float>(frame), 0});
    c.everyFrame(s, parent, target, frame);
    s.world.Step();
  }
  return s.entries;
}

class StandingVolumeMiss : public ::testing::TestWithParam<MissCase> {};

TEST_P(StandingVolumeMiss, IsStruckAsWhenEveryVolumeIsTested) {
  const std::vector<std::string> everyVolume = PlaySmall(GetParam(), true);
  EXPECT_FALSE(everyVolume.empty()) << "the ball must strike the target";
  EXPECT_EQ(PlaySmall(GetParam(), false), everyVolume);
}

void Nothing(Scene&, GameObject*, GameObject*) {}
void Still(Scene&, GameObject*, GameObject*, int) {}

const MissCase kMissCases[] = {
    {"GlidesIntoThePath", Nothing,
     [](Scene&, GameObject*, GameObject* t, int f) {
       if (f == 5) t->SetLocalPosition({-0.5f, 0, 0});
     }},
    {"GrowsIntoThePath", Nothing,
     [](Scene&, GameObject*, GameObject* t, int f) {
       if (f == 5) t->SetLocalScale(glm::vec3(12.f));
     }},
    {"ChangesParentIntoThePath",
     [](Scene& s, GameObject*, GameObject*) {
       s.world.CreateObject("other")->SetPosition({-1.f, 0, 0});
     },
     [](Scene& s, GameObject*, GameObject* t, int f) {
       if (f == 5) t->SetParent(s.world.Find("other"), false);
     }},
    {"SwitchedOnInThePath",
     [](Scene&, GameObject*, GameObject* t) {
       t->SetLocalPosition({-0.5f, 0, 0});
       t->SetActive(false);
     },
     [](Scene&, GameObject*, GameObject* t, int f) {
       if (f == 15) t->SetActive(true);
     }},
    {"ItsParentSwitchedOnInThePath",
     [](Scene&, GameObject* p, GameObject* t) {
       t->SetLocalPosition({-0.5f, 0, 0});
       p->SetActive(false);
     },
     [](Scene&, GameObject* p, GameObject*, int f) {
       if (f == 15) p->SetActive(true);
     }},
    {"LosesItsBodyInThePath",
     [](Scene&, GameObject*, GameObject* t) {
       t->SetLocalPosition({-0.5f, 0, 0});
       PhysicsTest::Kinematic(t);
     },
     [](Scene&, GameObject*, GameObject* t, int f) {
       if (f == 12) t->GetComponent<Rigidbody>()->SetEnabled(false);
     }},
    // A round volume's bounds in a frame squeezed tenfold along z reach ten
    // times as far there as its size, into the next cell of the grid.
    {"InASqueezedFrame",
     [](Scene&, GameObject* p, GameObject* t) {
       p->SetLocalScale({1.f, 1.f, 0.1f});
       t->SetLocalPosition({-0.5f, 0.f, -1.45f});
     },
     Still},
    {"ItsFrameTurnsItIntoThePath", Nothing,
     [](Scene&, GameObject* p, GameObject*, int f) {
       p->SetLocalEulerAngles({0, 9.f * static_cast<float>(f), 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(Physics, StandingVolumeMiss, ::testing::ValuesIn(kMissCases),
                         [](const ::testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

TEST(StandingVolumes, TheGridsMissNoEntryThatTestingEveryVolumeFinds) {
  const std::vector<std::string> everyVolume = Play(true);
  const std::vector<std::string> grids = Play(false);
  EXPECT_GT(everyVolume.size(), 1000u);  // the scene strikes often enough to mean something
  ASSERT_EQ(grids.size(), everyVolume.size());
  for (size_t i = 0; i < grids.size(); ++i) ASSERT_EQ(grids[i], everyVolume[i]) << "entry " << i;
}

}  // namespace
}  // namespace gs::test
