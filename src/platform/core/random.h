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

 private:
  uint32_t s_[4];
  uint32_t seed_ = 1;
};

}  // namespace gs
