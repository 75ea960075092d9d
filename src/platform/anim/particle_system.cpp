/*
 * Emits particles over a repeating or single cycle, then ages, moves and fades them. Update hands
 * the frame time to Simulate, which first advances the living particles and then, while playing,
 * emits new ones, so a newborn stays at age 0 until the next step. Bursts, the steady rate and
 * Emit all create particles through EmitOne, which enforces maxParticles. Play, Pause and Stop
 * change the state and set told_, which keeps a later Start from playing on its own.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace gs {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kShortestCycle = 1e-3f;  // a zero duration must not spin the cycle loop forever

// Points too close to the centre have no reliable direction and are drawn again, up to eight
// times; after that the answer is straight up.
glm::vec3 RandomDirection(Random& random) {
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 p = random.InsideUnitSphere();
    const float len = glm::length(p);
    if (len > 1e-4f) return p / len;
  }
  return glm::vec3(0.f, 1.f, 0.f);
}
}  // namespace

// Equal bounds draw no number, so a fixed value does not advance the random sequence.
float ParticleRange::Draw(Random& random) const { return min == max ? min : random.Range(min, max); }

// Living particles and playback progress are left out of this list, so they are not taken from the
// source.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component<ParticleSystem>(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      simulateInWorldSpace(other.simulateInWorldSpace),
      maxParticles(other.maxParticles),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      endSizeScale(other.endSizeScale),
      endAlpha(other.endAlpha),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      radius(other.radius),
      angle(other.angle) {}

void ParticleSystem::Play() {
  told_ = true;
  if (state_ == State::Playing) return;
  // Only a stopped system begins a new cycle; a paused one goes on from its old cycle time and
  // fractional carry.
  if (state_ == State::Stopped) {
    cycleTime_ = 0.f;
    freshCycle_ = true;
    rateCarry_ = 0.f;
    emitting_ = true;
  }
  state_ = State::Playing;
}

void ParticleSystem::Pause() {
  told_ = true;
  if (state_ == State::Playing) state_ = State::Paused;
}

// Without `clear` the living particles stay, and Simulate goes on ageing them until they die.
void ParticleSystem::Stop(bool clear) {
  told_ = true;
  state_ = State::Stopped;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::SetBurst(int index, ParticleBurst burst) {
  if (index < 0) return;
  // Setting index 2 of an empty list also creates default bursts at 0 and 1.
  if (bursts.size() <= static_cast<size_t>(index)) bursts.resize(static_cast<size_t>(index) + 1);
  bursts[static_cast<size_t>(index)] = burst;
}

void ParticleSystem::Emit(int count) {
  if (count < 1 || world().NothingDrawn()) return;
  Random& random = world().VisualRandom();
  const glm::mat4& toWorld = gameObject().LocalToWorld();
  for (int i = 0; i < count; ++i) EmitOne(random, toWorld);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulateInWorldSpace ? p.position : gameObject().TransformPoint(p.position);
}

void ParticleSystem::EmitOne(Random& random, const glm::mat4& toWorld) {
  // At the limit the particle is dropped, not postponed.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
  glm::vec3 position(0.f);
  glm::vec3 direction(0.f, 1.f, 0.f);
  switch (shape) {
    case ParticleShape::Point:
      direction = RandomDirection(random);
      break;
    case ParticleShape::Sphere: {
      const glm::vec3 p = random.InsideUnitSphere();
      position = p * radius;
      const float len = glm::length(p);
      direction = len > 1e-4f ? p / len : RandomDirection(random);
      break;
    }
    // The square root evens out the disc: draws below 0.25 land within half the radius, which
    // holds a quarter of the area.
    case ParticleShape::Cone: {
      // A point on the base disc, uniform in area, and a direction uniform in
      // solid angle within the cone around local +Y.
      const float r = radius * std::sqrt(random.Value());
      const float around = kTwoPi * random.Value();
      position = glm::vec3(r * std::cos(around), 0.f, r * std::sin(around));
      const float cosHalf = std::cos(glm::radians(std::clamp(angle, 0.f, 180.f)));
      // Equal steps of cosine cover equal solid angle. An angle of 60 degrees draws from 0.5 to 1.
      const float cosTheta = random.Range(cosHalf, 1.f);
      const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
      const float phi = kTwoPi * random.Value();
      direction = glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
      break;
    }
  }
  Particle p;
  // The floor keeps age / lifetime defined when the drawn lifetime is zero or negative.
  p.lifetime = std::max(startLifetime.Draw(random), 1e-4f);
  const float speed = startSpeed.Draw(random);
  p.startSize = startSize.Draw(random);
  p.size = p.startSize;
  p.startColor = startColor;
  p.color = startColor;
  if (simulateInWorldSpace) {
    p.position = glm::vec3(toWorld * glm::vec4(position, 1.f));
    // Velocity takes the object's rotation only, so scaling the object moves the spawn point but
    // does not change the speed.
    p.velocity = gameObject().Rotation() * direction * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
  ++emittedTotal_;
}

void ParticleSystem::FireBursts(float from, float to, bool includeFrom, Random& random, const glm::mat4& toWorld) {
  for (const ParticleBurst& b : bursts) {
    if (b.count < 1) continue;
    // The start is normally excluded and the end included, so a burst on the border of two steps
    // fires once: at 0.1 it belongs to the step ending there. A fresh cycle includes its start, or
    // a burst at time 0 would never fire.
    const bool inside = (includeFrom ? b.time >= from : b.time > from) && b.time <= to;
    if (!inside) continue;
    for (int i = 0; i < b.count; ++i) EmitOne(random, toWorld);
  }
}

void ParticleSystem::Start() {
  if (playOnAwake && !told_) Play();
}

void ParticleSystem::Update() {
  if (!world().NothingDrawn()) Simulate(world().DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused || dt <= 0.f) return;

  // Age and move what is out; the dead leave by swap-and-pop (order is not kept).
  glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
  // Local-space particles need gravity in local axes; the inverse rotation keeps it pointing down
  // in the world.
  if (!simulateInWorldSpace) gravity = glm::inverse(gameObject().Rotation()) * gravity;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    // The last particle takes the dead one's slot and i stays put, so the moved one is still aged
    // in this step.
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float u = p.age / p.lifetime;
    p.size = p.startSize * (1.f + (endSizeScale - 1.f) * u);
    p.color = p.startColor;
    p.color.a *= 1.f + (endAlpha - 1.f) * u;
    ++i;
  }

  if (state_ != State::Playing) return;
  if (emitting_) {
    Random& random = world().VisualRandom();
    const glm::mat4& toWorld = gameObject().LocalToWorld();
    const float cycle = std::max(duration, kShortestCycle);
    // One call handles at most 64 pieces. With the shortest cycle of 0.001 s, a looping 0.1 s step
    // covers about 64 of its 100 cycles, and the remainder emits nothing.
    float remaining = dt;
    // A step can cross the end of a cycle: the part after it belongs to the next.
    for (int guard = 0; remaining > 0.f && emitting_ && guard < 64; ++guard) {
      const float from = cycleTime_;
      const float step = std::min(remaining, cycle - from);
      const float to = from + step;
      FireBursts(from, to, freshCycle_, random, toWorld);
      freshCycle_ = false;
      rateCarry_ += std::max(rateOverTime, 0.f) * step;
      // Fractions carry over: at a rate of 10, steps of 0.25 s owe 2 and keep 0.5, then owe 3.
      const int owed = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(owed);
      for (int i = 0; i < owed; ++i) EmitOne(random, toWorld);
      cycleTime_ = to;
      remaining -= step;
      if (cycleTime_ >= cycle) {
        if (loop) {
          cycleTime_ = 0.f;
          freshCycle_ = true;
        } else {
          cycleTime_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  // A finished single cycle counts as playing until its last particle dies; only then does Play
  // start it afresh.
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

}  // namespace gs
