#include "game/level/difficulty_curve.h"

#include <cmath>

namespace gs {
namespace {

// Forces a product to be rounded to float before it is summed: without this a
// compiler may fuse multiply and add into one step (as phones' compilers do),
// which changes the last bit and, at a boundary, the level itself.
float Round(float x) {
  volatile float v = x;
  return v;
}

int ColoursFor(int level) {
  if (level <= 1) return 2;
  if (level <= 8) return 3;
  if (level <= 29) return 4;
  if (level <= 69) return 5;
  return 6;
}

int BonusKindsFor(int level) {
  if (level <= 3) return 0;
  if (level <= 7) return 1;
  if (level <= 12) return 2;
  if (level <= 18) return 3;
  return 4;
}

}  // namespace

LevelParams ComputeLevelParams(int level) {
  if (level > kLevelCeiling) level = kLevelCeiling;
  const float lf = static_cast<float>(level);
  LevelParams p;
  p.speed = level >= 2 ? Round(0.0023f * std::log(lf)) - 0.0011f : 0.f;
  p.countOfBalls = static_cast<int>(Round(35.268f * std::pow(lf, 0.3651f)));
  p.countOfColors = ColoursFor(level);
  p.bonusChance = 0.03f - Round(0.00015f * lf);
  p.countOfRings = static_cast<int>(0.5108f + Round(0.0659f * lf));
  if (level <= 3) {
    p.bonusChance = 0.f;
    p.countOfRings = 0;
  }
  p.countOfBonuses = BonusKindsFor(level);
  return p;
}

}  // namespace gs
