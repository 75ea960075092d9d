// Particle emitters: when they emit, how many, where the particles go, and
// that their randomness is the visual source's alone.
#include "platform/anim/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Steps particle emitters frame by frame and checks what they emit, how the particles move and
// age, and which random source they draw from. MakeEmitter gives a one-second system that does not
// loop and whose two-second particles outlive the cycle; a test adjusts it before the first Step,
// where automatic emission begins, then reads the counts or the particles. A particle has age 0 in
// the frame that emits it and ages from the next, so after n + 1 frames a time-0 burst is n / 60 s
// old.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem* MakeEmitter(GameObject* parent = nullptr) {
    GameObject* obj = world.CreateObject("Burst", parent);
    ParticleSystem* ps = obj->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.f;
    ps->startLifetime = 2.f;
    return ps;
  }
  test::TestWorld world;
};

struct BurstCase {
  int count;
  int emitted;
};

class ParticleBurstTest : public ParticleTest, public ::testing::WithParamInterface<BurstCase> {};

// The removed jewel's burst effect: switched on, coloured, its first burst set
// to (0, run length - 2) in the same handler; the next frame it flares.
TEST_P(ParticleBurstTest, BurstAtTimeZeroEmitsItsCountAndBelowOneNothing) {
  ParticleSystem* ps = MakeEmitter();
  ps->gameObject().SetActive(false);
  world.Step();
  // Activation, colour and burst all come before the frame that emits, so the particles must take
  // the values as they stand in that Step, not as they stood when the object was switched on.
  ps->gameObject().SetActive(true);
  ps->startColor = {1.f, 0.2f, 0.1f, 1.f};
  ps->SetBurst(0, {0.f, GetParam().count});
  world.Step();
  EXPECT_EQ(ps->ParticleCount(), GetParam().emitted);
  for (const Particle& p : ps->Particles()) EXPECT_EQ(p.color, glm::vec4(1.f, 0.2f, 0.1f, 1.f));
  world.StepFrames(60);
  EXPECT_EQ(ps->EmittedTotal(), static_cast<uint64_t>(GetParam().emitted));  // once per cycle only
}

INSTANTIATE_TEST_SUITE_P(Counts, ParticleBurstTest,
                         ::testing::Values(BurstCase{0, 0}, BurstCase{-1, 0}, BurstCase{1, 1}, BurstCase{6, 6}));

TEST_F(ParticleTest, BurstsFireAtTheirTimeOnceEveryCycleOfALoop) {
  ParticleSystem* ps = MakeEmitter();
  ps->loop = true;
  // The list is not in time order; each burst goes by its own time. Frame 30 reaches 0.5 s and
  // brings the 3, frame 61 is in the second cycle and brings the 1 again, and by frame 91 that
  // cycle has passed 0.5 s, which makes 8 in all.
  ps->bursts = {{0.5f, 3}, {0.f, 1}};
  world.Step();
  EXPECT_EQ(ps->EmittedTotal(), 1u);
  world.StepFrames(29);  // 0.5 s of cycle time reached
  EXPECT_EQ(ps->EmittedTotal(), 1u + 3u);
  world.StepFrames(31);  // into the second cycle: its time-0 burst
  EXPECT_EQ(ps->EmittedTotal(), 1u + 3u + 1u);
  world.StepFrames(30);
  EXPECT_EQ(ps->EmittedTotal(), 2u * (1u + 3u));
}

TEST_F(ParticleTest, RateEmitsEvenlyAndRespectsTheLimit) {
  ParticleSystem* ps = MakeEmitter();
  ps->loop = true;
  // 30 a second is half a particle a frame, so the fraction has to carry over between frames;
  // dropping it would emit nothing. One second gives about 30 and six more frames another 3, with
  // one particle of tolerance for the fraction.
  ps->rateOverTime = 30.f;
  world.StepFrames(60);
  EXPECT_NEAR(static_cast<double>(ps->EmittedTotal()), 30.0, 1.0);
  world.StepFrames(6);
  EXPECT_NEAR(static_cast<double>(ps->EmittedTotal()), 33.0, 1.0);

  ParticleSystem* capped = MakeEmitter();
  // The burst asks for 50 but only 5 may be alive at once, so the rest of the burst is not emitted
  // in that frame.
  capped->maxParticles = 5;
  capped->bursts = {{0.f, 50}};
  world.Step();
  EXPECT_EQ(capped->ParticleCount(), 5);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetimeAndANonLoopingSystemStops) {
  ParticleSystem* ps = MakeEmitter();
  ps->startLifetime = 0.5f;
  ps->bursts = {{0.f, 4}};
  world.Step();
  ASSERT_EQ(ps->ParticleCount(), 4);
  // The particles are 29/60 s old after these frames and still alive; the single Step below brings
  // them to 0.5 s, their whole lifetime, and removes them.
  world.StepFrames(29);
  EXPECT_EQ(ps->ParticleCount(), 4);
  EXPECT_TRUE(ps->IsPlaying());
  world.Step();
  EXPECT_EQ(ps->ParticleCount(), 0);
  world.StepFrames(30);  // the 1 s cycle ends: nothing left, nothing to emit
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleTest, PauseFreezesEverythingAndPlayResumesWhereItWas) {
  ParticleSystem* ps = MakeEmitter();
  ps->loop = true;
  ps->startSpeed = 1.f;
  ps->bursts = {{0.f, 2}, {0.5f, 1}};
  world.StepFrames(10);
  const std::vector<Particle> before = ps->Particles();
  const float cycle = ps->CycleTime();
  ps->Pause();
  EXPECT_TRUE(ps->IsPaused());
  EXPECT_FALSE(ps->IsPlaying());
  world.StepFrames(60);
  ASSERT_EQ(ps->ParticleCount(), 2);
  EXPECT_EQ(ps->Particles()[0].position, before[0].position);
  EXPECT_EQ(ps->Particles()[0].age, before[0].age);
  EXPECT_EQ(ps->CycleTime(), cycle);
  EXPECT_EQ(ps->EmittedTotal(), 2u);
  ps->Play();
  // 10 frames before the pause and 20 of these reach 0.5 s of cycle time; the last one is margin.
  // Had the 60 paused frames counted, the burst would have come due during the pause.
  world.StepFrames(21);  // the rest of the way to 0.5 s
  EXPECT_EQ(ps->EmittedTotal(), 3u);
}

TEST_F(ParticleTest, StopEndsEmissionAtOnceButLetsParticlesLiveUnlessCleared) {
  ParticleSystem* ps = MakeEmitter();
  ps->loop = true;
  ps->rateOverTime = 60.f;
  world.StepFrames(10);
  const uint64_t emitted = ps->EmittedTotal();
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  world.StepFrames(10);
  EXPECT_EQ(ps->EmittedTotal(), emitted);
  EXPECT_EQ(static_cast<uint64_t>(ps->ParticleCount()), emitted);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, PlayAfterStopStartsANewCycleAndPlayWhilePlayingChangesNothing) {
  ParticleSystem* ps = MakeEmitter();
  ps->playOnAwake = false;
  ps->bursts = {{0.f, 2}};
  world.StepFrames(5);
  EXPECT_EQ(ps->EmittedTotal(), 0u);  // not told to play
  ps->Play();
  world.StepFrames(5);
  // A Play while playing must not rewind the cycle, or the time-0 burst would fire twice. Stop
  // followed by Play does begin a new cycle, and since Stop does not reset the total, it goes from
  // 2 to 4.
  ps->Play();
  world.StepFrames(5);
  EXPECT_EQ(ps->EmittedTotal(), 2u);
  ps->Stop();
  ps->Play();
  world.Step();
  EXPECT_EQ(ps->EmittedTotal(), 4u);
}

TEST_F(ParticleTest, StopBeforeTheFirstFrameOverridesPlayOnAwake) {
  ParticleSystem* ps = MakeEmitter();
  ps->bursts = {{0.f, 2}};
  // The automatic start is still pending, as no frame has run yet; Stop cancels it.
  ps->Stop();
  world.StepFrames(3);
  EXPECT_EQ(ps->EmittedTotal(), 0u);
}

TEST_F(ParticleTest, GravityPullsDownAndSizeAndAlphaFadeOverLife) {
  ParticleSystem* ps = MakeEmitter();
  ps->startSpeed = 0.f;
  ps->gravityModifier = 1.f;
  ps->startSize = 0.2f;
  ps->endSizeScale = 0.f;
  ps->endAlpha = 0.f;
  ps->gameObject().SetPosition({0, 5, 0});
  ps->bursts = {{0.f, 1}};
  // 60 steps of gravity add up to the full 9.81 of speed, but summing positions step by step is
  // off by about 0.5 * 9.81 / 60 = 0.08 from the exact fall, which the tolerance of 0.1 covers.
  world.StepFrames(61);  // one second after emission
  ASSERT_EQ(ps->ParticleCount(), 1);
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(p.position.y, 5.f - 0.5f * 9.81f, 0.1f);  // stepped, close to the exact fall
  EXPECT_NEAR(p.size, 0.1f, 1e-4f);                     // half its life gone
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndLocalOnesFollowTheEmitter) {
  ParticleSystem* inWorld = MakeEmitter();
  ParticleSystem* local = MakeEmitter();
  local->simulateInWorldSpace = false;
  for (ParticleSystem* ps : {inWorld, local}) {
    ps->startSpeed = 0.f;
    ps->bursts = {{0.f, 1}};
  }
  world.Step();
  inWorld->gameObject().SetPosition({4, 0, 0});
  local->gameObject().SetPosition({4, 0, 0});
  world.Step();
  EXPECT_NEAR(inWorld->WorldPosition(inWorld->Particles()[0]).x, 0.f, 1e-5f);
  EXPECT_NEAR(local->WorldPosition(local->Particles()[0]).x, 4.f, 1e-5f);
}

TEST_F(ParticleTest, ShapesEmitWhereAndWhitherTheySay) {
  ParticleSystem* cone = MakeEmitter();
  cone->shape = ParticleShape::Cone;
  cone->angle = 20.f;
  cone->radius = 0.1f;
  cone->gameObject().SetEulerAngles({0, 0, 90});  // local +Y now points along world -X
  cone->bursts = {{0.f, 200}};
  ParticleSystem* sphere = MakeEmitter();
  sphere->shape = ParticleShape::Sphere;
  sphere->radius = 0.5f;
  sphere->gameObject().SetPosition({0, 3, 0});
  sphere->bursts = {{0.f, 200}};
  world.Step();
  const glm::vec3 axis(-1, 0, 0);
  for (const Particle& p : cone->Particles()) {
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // staying within 20 degrees of the axis means at least cos 20, about 0.94.
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), axis), std::cos(glm::radians(20.f)) - 1e-4f);
    EXPECT_LE(glm::length(p.position), 0.1f + 1e-5f);
  }
  for (const Particle& p : sphere->Particles()) {
    const glm::vec3 out = p.position - glm::vec3(0, 3, 0);
    EXPECT_LE(glm::length(out), 0.5f + 1e-5f);
    EXPECT_GT(glm::dot(out, p.velocity), -1e-6f);  // outward
  }
}

// Effects draw from the visual source only: the same visual seed gives the
// same particles, and the gameplay source is left exactly where it was.
TEST_F(ParticleTest, DeterministicFromTheVisualSeedAndNeverTouchesTheGameRandom) {
  auto run = [](uint32_t seed, bool withParticles, std::vector<glm::vec3>* positions) {
    test::TestWorld w(seed);
    if (withParticles) {
      ParticleSystem* ps = w.CreateObject("Sparkle")->AddComponent<ParticleSystem>();
      ps->shape = ParticleShape::Sphere;
      ps->radius = 1.f;
      ps->startSpeed = {0.5f, 2.f};
      ps->startLifetime = {0.5f, 1.5f};
      ps->startSize = {0.05f, 0.1f};
      ps->rateOverTime = 40.f;
      ps->bursts = {{0.f, 10}};
      w.StepFrames(90);
      for (const Particle& p : ps->Particles()) positions->push_back(p.position);
    } else {
      w.StepFrames(90);
    }
    // The next number from each source tells whether the run has moved it: with equal seeds, a
    // source that was left alone gives the same number as in a run without particles.
    return std::pair(w.GameRandom().NextU32(), w.VisualRandom().NextU32());
  };
  std::vector<glm::vec3> a, b, c, none;
  const auto drawsA = run(5, true, &a);
  const auto drawsB = run(5, true, &b);
  run(6, true, &c);
  const auto drawsQuiet = run(5, false, &none);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(drawsA.first, drawsQuiet.first);    // gameplay draws untouched
  EXPECT_NE(drawsA.second, drawsQuiet.second);  // the visual source did the work
  EXPECT_EQ(drawsA, drawsB);
}

// Where nothing is drawn a system neither simulates nor emits, so the visual
// source is left where it was; once drawn again it emits as usual.
TEST_F(ParticleTest, WhereNothingIsDrawnNothingIsEmittedNorDrawn) {
  ParticleSystem* ps = MakeEmitter();
  ps->loop = true;
  ps->rateOverTime = 40.f;
  ps->bursts = {{0.f, 10}};
  world.SetNothingDrawn(true);
  world.StepFrames(30);
  // A direct request is refused too, not just the bursts and the rate.
  ps->Emit(5);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_EQ(ps->EmittedTotal(), 0u);
  // This world has the same default seed and has run no frames, so an equal next number means the
  // undrawn frames and the Emit drew nothing.
  test::TestWorld fresh;
  EXPECT_EQ(world.VisualRandom().NextU32(), fresh.VisualRandom().NextU32());
  world.SetNothingDrawn(false);
  world.Step();
  EXPECT_GT(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, CopyKeepsTheSettingsButStartsStoppedAndEmpty) {
  GameObject* tmpl = world.CreateObject("Impact");
  ParticleSystem* ps = tmpl->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = true;
  ps->rateOverTime = 60.f;
  ps->startColor = {0, 1, 0, 1};
  ps->Play();
  world.StepFrames(10);
  // The source is playing and has emitted by now. Those are running state rather than settings, so
  // the copy must not take them over.
  GameObject* copy = world.Instantiate(*tmpl);
  ParticleSystem* other = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(other->ParticleCount(), 0);
  EXPECT_TRUE(other->IsStopped());
  EXPECT_EQ(other->startColor, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(other->rateOverTime, 60.f);
  world.StepFrames(3);
  EXPECT_EQ(other->ParticleCount(), 0);  // not told to play, and playOnAwake is off
}

}  // namespace
}  // namespace gs
