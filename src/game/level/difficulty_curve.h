#pragma once
// The difficulty curve: every level is generated from its number alone. The
// arithmetic is 32-bit float with each product rounded before the next sum, so
// every platform builds the same level from the same number.
//
// The formulas hold exactly for every level up to kLevelCeiling, far beyond
// what a person plays (level 100,000 is hundreds of hours in). Past it a level
// is built with the ceiling's parameters: the curve keeps growing without end
// (level 2,147,483,647 would ask for 90,046 jewels), and a hand-edited save or
// a --level of that size must still build a level that can be played. The
// level number itself is kept and shown as it is.
namespace gs {

inline constexpr int kLevelCeiling = 1000000;

struct LevelParams {
  int countOfBalls = 0;
  int countOfColors = 0;
  int countOfBonuses = 0;
  int countOfRings = 0;
  float bonusChance = 0.f;
  float speed = 0.f;  // climb, world units per frame
  bool operator==(const LevelParams&) const = default;
};

// The parameters of `level`, or of kLevelCeiling above it.
LevelParams ComputeLevelParams(int level);

}  // namespace gs
