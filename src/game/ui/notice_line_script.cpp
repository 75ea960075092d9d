/*
 * Copies the notice channel's current text into the object's Text, on the frames where the
 * channel's version differs from the one last copied.
 */
#include "game/ui/notice_line_script.h"

#include "platform/core/game_object.h"
#include "platform/core/notices.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gs {

void NoticeLineScript::Start() {
  notices_ = &world().System<Notices>();
  shown_ = notices_->Version() + 1;  // the first frame always copies the line
  Refresh();
}

void NoticeLineScript::Update() { Refresh(); }

void NoticeLineScript::Refresh() {
  // Testing for a difference, not an increase, lets Start's version + 1 count as unseen.
  if (!notices_ || notices_->Version() == shown_) return;
  shown_ = notices_->Version();
  if (auto* text = gameObject().GetComponent<Text>()) text->text = notices_->Current();
}

}  // namespace gs
