#pragma once
// The level's own templates, as an editor would have authored them: the
// column, the jewel on the column and the throwable jewel. The bonus objects,
// the special balls, the ring, the destroyer, the chest and the key are in
// bonus_templates.h. Object layouts the game relies on:
//   jewel, thrown jewel: the children rules/jewel_layout.h lists; colour
//     model k's mesh has its "_Color" overridden per copy and carries colour
//     k's mark, kColourMarks[k], as its "_Mark". Capsule volume on the root.
//   column: children 0, 1, 2 particle emitters (top, middle, foot), child 3 the
//     column's body with the mesh renderer.
#include "game/rules/jewel_layout.h"
#include "platform/core/world.h"
#include "platform/render/marks.h"

namespace gs {

struct LevelTuning;

struct LevelTemplates {
  GameObject* column = nullptr;
  GameObject* jewel = nullptr;
  GameObject* thrownJewel = nullptr;
};

// The engraved mark of each colour, shown while "ColorMarks" is 1. Colours a
// colour-blind player confuses most (red, green, orange; blue and purple)
// get marks far apart in outline.
inline constexpr marks::Mark kColourMarks[kJewelColourModels] = {marks::kDisc,  marks::kTriangle, marks::kSquare,
                                                                 marks::kCross, marks::kRing,     marks::kStar};
static_assert(
    [] {
      for (int a = 0; a < kJewelColourModels; ++a)
        for (int b = a + 1; b < kJewelColourModels; ++b)
          if (kColourMarks[a] == kColourMarks[b] || kColourMarks[a] == marks::kNone) return false;
      return kColourMarks[kJewelColourModels - 1] != marks::kNone;
    }(),
    "each colour needs a mark of its own");

LevelTemplates BuildLevelTemplates(World& world, const LevelTuning& tuning);

}  // namespace gs
