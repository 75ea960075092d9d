#pragma once
// The level's tuning values, read from assets/tuning/level.json and checked
// once at start: palettes, spacing of bonuses, the column's turn, the jewels'
// sizes and volumes, the looks of their animation states, the aim sprite, the
// ring around the ready ball, the player figure and the background. The bonus objects' looks are in
// bonus_templates.cpp.
#include <glm/glm.hpp>
#include <vector>

namespace gs {

class TuningReader;

struct LevelTuning {
  bool testMode = false;
  int minDistanceBwBonuses = 5;
  float columnTurnSpeed = 9.f;  // degrees per second, the level parent about the vertical axis
  std::vector<glm::vec4> jewelsColor;
  std::vector<glm::vec4> columnsColor;
  float jewelMeshScale = 0.28f, jewelVolumeRadius = 0.09f, jewelVolumeHeight = 0.18f;
  float idleSwayDegrees = 7.f, idleSwayFrequency = 0.35f;
  float thrownVolumeRadius = 0.07f, walkWobbleDegrees = 10.f, walkFrequency = 1.6f, runningSpin = 900.f;
  float burstLifetime = 0.7f, burstSpeed = 1.6f, burstSize = 0.05f;
  glm::vec3 pointerPosition{0.f, 0.75f, 1.5f};  // in the camera's yaw frame
  float pointerSize = 0.16f;
  float readyRingSize = 0.44f;  // the ring around the ready ball, world units across
  glm::vec4 readyRingColor{1.f, 1.f, 1.f, 0.45f};
  glm::vec3 playerPosition{0.f, -0.55f, 1.5f};  // in the camera's yaw frame
  float playerScale = 0.25f;
  std::vector<glm::vec4> backgroundColors;
  float backgroundRadius = 9.f, backgroundRate = 6.f;
};

// Throws TuningError naming the file and the field of a wrong or missing value.
LevelTuning ReadLevelTuning(const TuningReader& t);
// assets/tuning/level.json
LevelTuning LoadLevelTuning();

}  // namespace gs
