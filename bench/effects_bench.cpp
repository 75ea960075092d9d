// Cost of the effects a level runs every frame (particle emitters and
// animators) and of making the game's sounds at start-up. Figures only.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/sound_presets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {
namespace {

// A busy moment: the column's three looping sparkle emitters, a run of eight
// jewels bursting, and `animators` spinning or swaying objects (jewels, rings).
void BM_EffectsFrame(benchmark::State& state) {
  World world(1);
  world.GetLog().SetEcho(false);
  for (int i = 0; i < 3; ++i) {
    auto* ps = world.CreateObject("Sparkle")->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Cone;
    ps->rateOverTime = 40.f;
    ps->startLifetime = {1.f, 2.f};
    ps->startSpeed = {0.5f, 1.f};
  }
  std::vector<ParticleSystem*> bursts;
  for (int i = 0; i < 8; ++i) {
    auto* ps = world.CreateObject("Burst")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->shape = ParticleShape::Sphere;
    ps->bursts = {{0.f, 6}};
    ps->gravityModifier = 0.5f;
    bursts.push_back(ps);
  }
  const int animators = static_cast<int>(state.range(0));
  for (int i = 0; i < animators; ++i) {
    auto* a = world.CreateObject("Jewel")->AddComponent<Animator>();
    AnimatorState s;
    s.name = "Idle";
    s.clip.curves = {AnimCurve::Sway({0, 8, 0}, 0.7f), AnimCurve::Pulse({0.03f, 0.03f, 0.03f}, 1.3f)};
    a->states = {s};
    a->defaultState = "Idle";
  }
  world.StepFrames(120);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0)
      for (ParticleSystem* ps : bursts) ps->Play();
    world.Step();
  }
  state.counters["particles"] = static_cast<double>(bursts[0]->ParticleCount());
}
BENCHMARK(BM_EffectsFrame)->Arg(0)->Arg(250)->Arg(750)->Unit(benchmark::kMicrosecond);

// Every clip the game makes at start-up: four whooshes, four clicks, eight
// combo chimes, the key jingle and the chest's knock, coin and fanfare.
void BM_MakeGameSounds(benchmark::State& state) {
  using namespace sound_presets;
  for (auto _ : state) {
    size_t samples = 0;
    for (int v = 0; v < 4; ++v) samples += Whoosh("throw", v)->samples.size() + Click("stack", v)->samples.size();
    for (int s = 0; s < 8; ++s) samples += Chime("combo", s)->samples.size();
    samples += Jingle("key")->samples.size() + Knock("knock")->samples.size() + Coin("coin")->samples.size() +
               Fanfare("fanfare")->samples.size();
    benchmark::DoNotOptimize(samples);
  }
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gs
