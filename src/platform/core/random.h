#pragma once
// A seeded random source with its own generator (xoshiro128**), so the same
// seed gives the same draws on every platform and standard library.
#include <cstdint>
#include <glm/vec3.hpp>

namespace gs {

class Random {
 public:
  explicit Random(uint32_t seed = 1) { SetSeed(seed); }
  void SetSeed(uint32_t seed);
  uint32_t Seed() const { return seed_; }
  uint32_t NextU32();
  // Uniform in [a, b): b is excluded; returns a when b <= a.
  int Range(int a, int b);
  // Uniform in [a, b], both ends included.
  float Range(float a, float b);
  float Value() { return Range(0.f, 1.f); }
  // Uniform in volume inside the unit sphere.
  glm::vec3 InsideUnitSphere();

  // The generator's whole state, to continue the same draws elsewhere (a
  // saved level replayed in a new process). An all-zero state, which the
  // generator cannot leave, is refused: false, nothing changes.
  struct State {
    uint32_t words[4];
    bool operator==(const State&) const = default;
  };
  State GetState() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
  bool SetState(const State& state);

 private:
  uint32_t s_[4];
  uint32_t seed_ = 1;
};

}  // namespace gs
