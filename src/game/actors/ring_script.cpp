// Each ring turns at its own speed. The speed is a look, not a rule, so it is
// drawn from the visual random source and never shifts the game's own draws.
#include "game/actors/ring_script.h"

#include "game/rules/tags.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

void RingScript::Start() {
  me = gameObject().GetComponent<Animator>();
  if (me) me->speed = world().VisualRandom().Range(0.1f, 1.4f);
}

void RingScript::OnTriggerEnter(GameObject& other) {
  if (tags::IsThrowable(other.tag)) world().Destroy(&other);
}

}  // namespace gs
