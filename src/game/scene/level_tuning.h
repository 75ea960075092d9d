#pragma once
// The level's tuning values, read from assets/tuning/level.json and checked
// once at start: palettes, spacing of bonuses, the column's turn, the sizes of
// the volumes and the looks of the animation states.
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
  float jewelMeshScale = 0.17f, jewelVolumeRadius = 0.09f, jewelVolumeHeight = 0.18f;
  float idleSwayDegrees = 7.f, idleSwayFrequency = 0.35f;
  float thrownVolumeRadius = 0.07f, walkWobbleDegrees = 10.f, walkFrequency = 1.6f, runningSpin = 900.f;
  float specialMeshScale = 0.2f;
  float burstLifetime = 0.7f, burstSpeed = 1.6f, burstSize = 0.05f;
  float bonusMeshScale = 0.2f, bonusVolumeRadius = 0.1f, bonusTurnSpeed = 90.f;
  float ringMeshScale = 1.45f, ringTurnSpeed = 60.f;
  glm::vec3 ringVolumeSize{1.3f, 0.08f, 1.3f};
  glm::vec3 destroyerVolumeSize{4.f, 1.f, 4.f};
  float chestMeshScale = 0.45f, chestVolumeRadius = 0.3f;
  float keyMeshScale = 0.35f, keyVolumeRadius = 0.15f, keyVolumeHeight = 0.4f;
  glm::vec3 pointerPosition{0.f, 0.75f, 1.5f};  // in the camera's yaw frame
  float pointerSize = 0.16f;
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
