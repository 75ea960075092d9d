#pragma once
// The level's templates, as an editor would have authored them. Object layouts
// the game relies on:
//   jewel, thrown jewel: children 0..5 the colour models (all off, child k shows
//     colour k; each has an animator and, as its own child 0, the jewel mesh
//     whose "_Color" is overridden per copy), child 6 the combo indicator,
//     child 7 the burst effect (the last child). Capsule volume on the root.
//   fireball, transparent ball: child 0 the model (with an animator), child 1
//     the trail effect.
//   bonus pickups: child 0 the model, child 1 the effect that flies off when
//     the pickup is knocked from the column.
//   column: children 0, 1, 2 particle emitters (top, middle, foot), child 3 the
//     column's body with the mesh renderer.
//   chest: child 0 body, 1 door, 2 the key inside (animator "KeyAnimation"),
//     3 the coins emitter.
#include <vector>

#include "platform/core/world.h"

namespace gs {

struct LevelTuning;

struct LevelTemplates {
  GameObject* column = nullptr;
  GameObject* jewel = nullptr;
  GameObject* thrownJewel = nullptr;
  GameObject* destroyer = nullptr;
  GameObject* transparent = nullptr;
  GameObject* ring = nullptr;
  GameObject* fireball = nullptr;
  GameObject* chest = nullptr;
  GameObject* flyingKey = nullptr;
  std::vector<GameObject*> bonuses;  // 0 laser, 1 pause, 2 transparent, 3 pointer, 4 bomb
};

inline constexpr int kJewelColourModels = 6;
inline constexpr int kComboIndicatorChild = 6;
inline constexpr int kBurstChild = 7;

LevelTemplates BuildLevelTemplates(World& world, const LevelTuning& tuning);

}  // namespace gs
