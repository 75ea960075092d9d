#pragma once
// A particle emitter with a small CPU simulation, stepped in its Update. Every
// random draw comes from the world's visual random source, never the gameplay
// one, so effects cannot change how a game plays out.
//
// A cycle lasts `duration` seconds; bursts fire when the cycle's time passes
// their time (a burst at time 0 fires on the first step of every cycle), and
// `rateOverTime` emits evenly in between. A looping system starts a new cycle
// at the end of one; a non-looping one stops emitting and stops playing once
// its last particle has died.
//
// Play starts a stopped system from the beginning of a cycle, resumes a paused
// one and does nothing to a playing one. Pause freezes emission and particles
// alike. Stop ends emission at once; particles already out live on unless
// `clear` is asked for. With `playOnAwake` the system plays from its Start.
//
// Particles live in world space (they stay behind when the emitter moves), or
// in the emitter's local frame with `simulateInWorldSpace` false. Shapes emit
// from the object's position: Point in random directions, Sphere from a random
// point inside `radius` outward, Cone along the object's local +Y within
// `angle` degrees of it (from a disc of `radius`). Gravity pulls along world -Y.
//
// Particles are only ever drawn: in a world where nothing is drawn
// (World::NothingDrawn) a system neither simulates nor emits. Play, Pause and
// Stop still set its state.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class Random;

// A constant (min == max) or a value drawn uniformly between two constants.
struct ParticleRange {
  float min = 0.f;
  float max = 0.f;
  ParticleRange() = default;
  ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a plain number is a constant
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  float Draw(Random& random) const;  // draws only when min != max
};

struct ParticleBurst {
  float time = 0.f;  // seconds into the cycle
  int count = 0;     // below 1 emits nothing
};

enum class ParticleShape { Point, Sphere, Cone };

struct Particle {
  glm::vec3 position{0.f};  // world space, or the emitter's local frame
  glm::vec3 velocity{0.f};
  glm::vec4 color{1.f};  // current colour: start colour, alpha faded toward endAlpha
  float size = 0.f;      // current size: start size scaled toward endSizeScale
  float startSize = 0.f;
  glm::vec4 startColor{1.f};
  float age = 0.f;  // seconds
  float lifetime = 1.f;
};

class ParticleSystem : public Component<ParticleSystem> {
 public:
  ParticleSystem() { SetPictureOnly(true); }
  ParticleSystem(const ParticleSystem& other);  // copies the settings; a copy starts stopped and empty

  // Settings, from the scene data.
  float duration = 1.f;
  bool loop = true;
  bool playOnAwake = true;
  bool simulateInWorldSpace = true;
  int maxParticles = 200;
  ParticleRange startLifetime{1.f};
  ParticleRange startSpeed{1.f};
  ParticleRange startSize{0.1f};
  glm::vec4 startColor{1.f};
  float gravityModifier = 0.f;  // times 9.81 units/s² downward
  float endSizeScale = 1.f;     // size at the end of a particle's life, over its start size
  float endAlpha = 1.f;         // alpha at the end of life, over the start alpha
  float rateOverTime = 0.f;     // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Point;
  float radius = 0.f;  // Sphere, Cone
  float angle = 25.f;  // Cone: half-angle in degrees

  void Play();
  void Pause();
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles at once, playing or not (count below 1: none).
  void Emit(int count);
  // Sets burst `index`, adding empty bursts before it when the list is shorter.
  void SetBurst(int index, ParticleBurst burst);

  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsStopped() const { return state_ == State::Stopped; }
  bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
  float CycleTime() const { return cycleTime_; }  // seconds into the current cycle

  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  glm::vec3 WorldPosition(const Particle& p) const;
  uint64_t EmittedTotal() const { return emittedTotal_; }

  void Start() override;
  void Update() override;
  // One simulation step of `dt` seconds (Update calls it with the frame's time).
  void Simulate(float dt);

 private:
  enum class State { Stopped, Playing, Paused };
  void EmitOne(Random& random, const glm::mat4& toWorld);
  void FireBursts(float from, float to, bool includeFrom, Random& random, const glm::mat4& toWorld);

  State state_ = State::Stopped;
  float cycleTime_ = 0.f;
  bool freshCycle_ = false;  // the next step is the first of a cycle: bursts at time 0 fire
  float rateCarry_ = 0.f;    // fractional particles owed by the rate
  bool emitting_ = false;    // a non-looping system stops emitting at the end of its cycle
  bool told_ = false;        // Play, Pause or Stop came before Start: playOnAwake stands aside
  uint64_t emittedTotal_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace gs
