/*
 * Copies the stored colour-mark preference into the shared MarkSwitch, at start and again on every
 * update, and looks up the mark of a given ball.
 */
#include "game/ui/colour_marks_script.h"

#include "game/progress/pref_keys.h"
#include "game/rules/jewel_layout.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/marks.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"

namespace gs {

void ColourMarksScript::Start() {
  prefs_ = &world().System<Prefs>();
  switch_ = &world().System<MarkSwitch>();
  Refresh();
}

void ColourMarksScript::Update() { Refresh(); }

void ColourMarksScript::Refresh() {
  if (prefs_ && switch_) switch_->on = ColorMarksOn(*prefs_);
}

int ColourMarksScript::MarkOf(const GameObject& ball) {
  const int c = ActiveColourModel(ball);
  if (c < 0) return 0;  // a special ball, a bonus: no mark
  // The mark is read from the renderer on the colour model's first child; a missing child or
  // renderer gives 0, like a ball without a colour.
  const GameObject* skin = ball.GetChild(c)->GetChild(0);
  const auto* renderer = skin ? skin->GetComponent<MeshRenderer>() : nullptr;
  return renderer ? renderer->Mark() : 0;
}

}  // namespace gs
