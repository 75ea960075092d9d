#pragma once
// The notice line: one small line of text near the bottom of the screen that
// shows what the platform's notice channel holds for the player now
// (platform/core/notices.h: a damaged save kept aside, saves that fail...).
// It sits over every screen, takes no presses, and is empty while there is
// nothing to say. Being part of the interface, it shows in the window and on
// the page alike, and it comes back after every scene load while the notice
// lives.
#include <cstdint>

#include "platform/core/behaviour.h"

namespace gs {

class Notices;
class Text;

class NoticeLineScript : public Component<NoticeLineScript> {
 public:
  void Start() override;
  void Update() override;

 private:
  void Refresh();

  Notices* notices_ = nullptr;
  uint64_t shown_ = 0;
};

}  // namespace gs
