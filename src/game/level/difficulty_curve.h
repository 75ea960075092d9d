#pragma once
// The difficulty curve: every level is generated from its number alone. The
// arithmetic is 32-bit float with each product rounded before the next sum, so
// every platform builds the same level from the same number.
namespace gs {

struct LevelParams {
  int countOfBalls = 0;
  int countOfColors = 0;
  int countOfBonuses = 0;
  int countOfRings = 0;
  float bonusChance = 0.f;
  float speed = 0.f;  // climb, world units per frame
};

LevelParams ComputeLevelParams(int level);

}  // namespace gs
