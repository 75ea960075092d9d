// The cost of one physics step in a full level: a helix of 750 jewel trigger
// volumes that all move every frame (the whole helix turns about the column),
// 10 kinematic balls flying up and down through it, and 100 free bodies
// falling off it. The target is under 30 microseconds a step; the figure is
// the benchmark's time per iteration, and a warm step should allocate nothing.
//
// Two variants: the falling bodies with their volumes switched off, as the
// game knocks jewels off, and with them left on, which costs more sweeps.
// A third figure is the cost of one laser ray cast among the same volumes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

constexpr int kJewels = 750;
constexpr int kBalls = 10;
constexpr int kFalling = 100;
constexpr float kRadius = 2.f;      // of the helix
constexpr float kSlotRise = 0.18f;  // height between neighbouring slots
constexpr float kSlotTurn = 20.f;   // degrees between neighbouring slots
constexpr float kBallStep = 12.5f / 60.f;
constexpr int kFallFrames = 120;

glm::vec3 SlotPosition(int k) {
  const float a = glm::radians(kSlotTurn * static_cast<float>(k));
  return {kRadius * std::cos(a), -kSlotRise * static_cast<float>(k), kRadius * std::sin(a)};
}

struct Level {
  gs::World world{1};
  gs::GameObject* helix = nullptr;
  std::vector<gs::GameObject*> balls;
  std::vector<float> ballDirection;
  std::vector<gs::GameObject*> falling;
  std::vector<gs::Collider*> volumes;  // of the falling bodies
  std::vector<int> knockedAt;          // frame
  std::vector<gs::Collider*> reEnable;
  bool volumesOn = false;
  float turn = 0.f;
  int frame = 0;

  explicit Level(bool fallingVolumesOn) {
    world.GetLog().SetEcho(false);
    helix = world.CreateObject("level");
    for (int k = 0; k < kJewels; ++k) {
      gs::GameObject* jewel = world.CreateObject(std::to_string(k), helix);
      jewel->SetLocalPosition(SlotPosition(k));
      jewel->SetLocalEulerAngles({0, -kSlotTurn * static_cast<float>(k), 0});
      auto* c = jewel->AddComponent<gs::CapsuleCollider>();
      c->radius = 0.15f;
      c->height = 0.4f;
      c->isTrigger = true;
    }
    for (int i = 0; i < kBalls; ++i) {
      gs::GameObject* ball = world.CreateObject("ThrownBall");
      ball->SetPosition(SlotPosition(i * 37) + glm::vec3(0, 0.05f, 0));
      ball->AddComponent<gs::SphereCollider>()->radius = 0.15f;
      auto* body = ball->AddComponent<gs::Rigidbody>();
      body->isKinematic = true;
      balls.push_back(ball);
      ballDirection.push_back(i % 2 ? 1.f : -1.f);
    }
    for (int i = 0; i < kFalling; ++i) {
      gs::GameObject* jewel = world.CreateObject("falling");
      auto* c = jewel->AddComponent<gs::SphereCollider>();
      c->radius = 0.15f;
      c->SetEnabled(fallingVolumesOn);
      falling.push_back(jewel);
      volumes.push_back(c);
      // Knocked off at staggered times, so that a few start again every frame.
      knockedAt.push_back(-(i * kFallFrames) / kFalling);
      Place(i);
    }
    volumesOn = fallingVolumesOn;
  }

  // On the helix where the balls fly, then knocked off it.
  void Place(int i) {
    falling[i]->SetPosition(SlotPosition((i * 7 + frame) % 112));
    Knock(*falling[i]);
  }
  void Knock(gs::GameObject& jewel) {
    gs::Rigidbody& body = world.System<gs::PhysicsWorld>().AddBody(jewel);
    const glm::vec3 p = jewel.Position();
    body.AddForce({p.x * 100.f, 0.f, p.z * 100.f});
    body.AddTorque({120.f, 80.f, 60.f});
  }

  // The scene's motion of one frame, then the physics step.
  void Frame(gs::PhysicsWorld& physics) {
    turn += 1.f;
    helix->SetLocalEulerAngles({0, turn, 0});
    for (int i = 0; i < kBalls; ++i) {
      glm::vec3 p = balls[i]->Position();
      p.y += ballDirection[i] * kBallStep;
      if (p.y > 0.f || p.y < -20.f) ballDirection[i] = -ballDirection[i];
      balls[i]->SetPosition(p);
    }
    // A body that has fallen for two seconds (the game destroys them then) is
    // put back on the helix and knocked off again. Its volume is off for the
    // step it is moved in, so it does not sweep the way back up, as a fresh
    // copy would not.
    for (gs::Collider* c : reEnable) c->SetEnabled(true);
    reEnable.clear();
    for (int i = 0; i < kFalling; ++i) {
      if (frame - knockedAt[i] < kFallFrames) continue;
      knockedAt[i] = frame;
      Place(i);
      if (volumesOn) {
        volumes[i]->SetEnabled(false);
        reEnable.push_back(volumes[i]);
      }
    }
    ++frame;
    physics.OnPhysics(world);
  }
};

void Run(benchmark::State& state, bool fallingVolumesOn) {
  Level level(fallingVolumesOn);
  gs::PhysicsWorld& physics = level.world.System<gs::PhysicsWorld>();
  for (int i = 0; i < 600; ++i) level.Frame(physics);  // warm: buffers grown, bodies spread out
  const long long before = bench::AllocationCount();
  for (auto _ : state) level.Frame(physics);
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / steps;
  state.counters["volumes"] = static_cast<double>(physics.ColliderCount());
}

void BM_PhysicsStep_FallingVolumesOff(benchmark::State& state) { Run(state, false); }
void BM_PhysicsStep_FallingVolumesOn(benchmark::State& state) { Run(state, true); }

// One laser ray straight up the helix, as the beam casts it (a few a frame
// while the laser is held), among the same 860 volumes.
void BM_RaycastUpTheHelix(benchmark::State& state) {
  Level level(false);
  gs::PhysicsWorld& physics = level.world.System<gs::PhysicsWorld>();
  level.Frame(physics);
  const glm::vec3 from = SlotPosition(kJewels - 1) - glm::vec3(0, 1, 0);
  float hits = 0;
  for (auto _ : state) {
    std::optional<gs::RaycastHit> hit = physics.Raycast(from, {0, 1, 0});
    hits += hit ? 1.f : 0.f;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit"] = hits / static_cast<double>(state.iterations());
}

// The machine is shared while we build: the least disturbed of five runs is the
// figure to read ("_min"), the median shows how noisy the runs were.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_PhysicsStep_FallingVolumesOff)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStep_FallingVolumesOn)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RaycastUpTheHelix)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

}  // namespace
