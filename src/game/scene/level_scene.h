#pragma once
// The level's part of the game scene: the level's and the bonus templates,
// the level parent with the column's rotation, the level controller and
// builder with their fields wired, the aim sprites, the ready ball's ring, the
// impact effect, the player figure, the background particles and the game's sounds. The camera's
// node comes from the camera rig (tests give a plain node).
#include <glm/glm.hpp>

#include "game/scene/bonus_templates.h"
#include "game/scene/level_templates.h"
#include "platform/core/world.h"

namespace gs {

class ControllerScript;
class SpawnScript;
class PlayerScript;
struct LevelTuning;

struct LevelSceneCamera {
  GameObject* node = nullptr;  // the camera's node (parent of the queued balls)
  GameObject* view = nullptr;  // the view under it, which the ready ball's ring faces (none: it faces the axis)
  glm::vec3 firstBallPos{0.f};
  glm::vec3 secondBallPos{0.f};
  float maxDistanceFromBalls = 0.f;
};

struct LevelScene {
  LevelTemplates templates;
  BonusTemplates bonusTemplates;
  GameObject* levelParent = nullptr;
  ControllerScript* controller = nullptr;
  SpawnScript* spawn = nullptr;
  PlayerScript* player = nullptr;
};

LevelScene BuildLevelScene(World& world, const LevelTuning& tuning, const LevelSceneCamera& camera);

}  // namespace gs
