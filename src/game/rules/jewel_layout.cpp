/*
 * Tells a jewel's colour by which of its leading children is switched on.
 */
#include "game/rules/jewel_layout.h"

#include "game/rules/tags.h"
#include "platform/core/game_object.h"

namespace gs {

int ActiveColourModel(const GameObject& ball) {
  // Other objects' children are not colour models, so their indices would pass for colours.
  if (ball.tag != tags::kBall && ball.tag != tags::kThrownBall) return -1;
  for (int c = 0; c < kJewelColourModels && c < ball.ChildCount(); ++c)
    if (const GameObject* model = ball.GetChild(c); model && model->ActiveSelf()) return c;
  return -1;
}

}  // namespace gs
