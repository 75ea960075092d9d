#pragma once
// The scene data of bonuses and the end of a level, as an editor would have
// authored it: the bonus pickups, the throwable fireball and transparent ball,
// the ring, the destroyer volume, the chest, the flying key, the impact effect
// and the two aim sprites. The level scene (level_scene.h) wires them into the
// level controller's and the level builder's fields.
//
// Object layouts the game relies on:
//   every bonus pickup: child 0 the model, child 1 the effect that flies off
//     when the pickup is knocked from the column (inactive).
//   laser pickup, which is also the laser gun (LaserScript on the root):
//     child 0 "Gun" / 0 "Mount" / 0 "Head" carries the pickup's turning
//     animator (switched off on the gun); under "Head": 0 "Idle" (the gun at
//     rest, the pickup's look) and 1 "Ready" (the armed gun, inactive);
//     child 2 "Fire", the firing part (inactive) with the beam (Laser and its
//     two-point LineRenderer); child 3 "LightOnBall", the glow (inactive).
//   fireball, transparent ball: child 0 the model (animator with "Walk" and
//     "Running"), child 1 the trail effect.
//   chest: child 0 the body, 1 the door (turns about its local z; 12, 30 and
//     60 degrees open it step by step), 2 the key inside (animator with
//     "KeyAnimation"), 3 the coins emitter; its own animator has
//     "ChestAnimation" (the chest appears) and "ChestScaleAnimation" (a knock's
//     pulse).
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/world.h"

namespace gs {

struct BonusTemplates {
  // 0 laser (also the gun), 1 pause, 2 transparent, 3 pointer, 4 bomb.
  std::vector<GameObject*> bonuses;
  GameObject* fireball = nullptr;
  GameObject* transparent = nullptr;
  GameObject* ring = nullptr;
  GameObject* destroyer = nullptr;
  GameObject* chest = nullptr;
  GameObject* flyingKey = nullptr;
};

inline constexpr int kLaserBonus = 0;
inline constexpr int kPauseBonus = 1;
inline constexpr int kTransparentBonus = 2;
inline constexpr int kPointerBonus = 3;
inline constexpr int kBombBonus = 4;

// The fourth kind of bonus a level draws (the builder's kind 2, which the
// scene data fills): the transparent pickup on odd levels and the bomb on
// even ones. Both are then met in play (bonuses of a long run from level 6,
// the fourth kind among the helix's own from level 13) with no random draw of
// their own, and a level always offers the same kinds.
constexpr int FourthBonusFor(int level) { return level % 2 == 0 ? kBombBonus : kTransparentBonus; }

// Templates: stored blueprints, copied by the level builder and the controller.
BonusTemplates BuildBonusTemplates(World& world);

// The impact effect: a scene object with a particle system, inactive until a
// strike shows it.
GameObject* BuildImpactEffect(World& world);

struct AimSprites {
  GameObject* defaultPointer = nullptr;  // the white aim sprite
  GameObject* pointerObject = nullptr;   // the colour pointer, inactive until the pointer bonus
};

// The two aim sprites, children of the camera's node at `yawFramePosition` of
// the node's yaw-only frame (the node itself is pitched), facing the column's
// axis, `size` world units across, both starting transparent.
AimSprites BuildAimSprites(World& world, GameObject* cameraNode, glm::vec3 yawFramePosition, float size);

}  // namespace gs
