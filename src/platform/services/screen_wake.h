#pragma once
// Whether the screen should stay on: the app asks for it while a level is
// played, so a phone neither dims nor locks in the middle of one, and lets it
// go on every other screen. A backend that can hold the screen on (a
// browser's Screen Wake Lock) follows Wanted() after each frame; elsewhere
// this only records the wish (the desktop's SDL keeps its screen saver off
// for the whole run anyway).
#include "platform/core/world.h"

namespace gs {

class ScreenWake : public WorldSystem {
 public:
  explicit ScreenWake(World&) {}
  void KeepOn(bool on) { wanted_ = on; }
  bool Wanted() const { return wanted_; }

 private:
  bool wanted_ = false;
};

}  // namespace gs
