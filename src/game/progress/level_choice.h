#pragma once
// Which level a scene plays. Normally the level reached, the stored "Level";
// the levels screen can choose an earlier one to play again. A replay is no
// progress: "Level" stays the level reached, so the choice is held here, in
// memory across the scene loads of one run (a restart of the game comes back
// to the level reached), never in the store.
//
// The choice is for the next scene: ReplayNext before loading it, and from
// that scene's start to its end Replaying() names it. A scene loaded without
// a new choice plays the level reached again, so the ways out of a replay
// that lead to the menu (its finish, the pause menu's way to the menu) come
// back to it at the level reached; a retry (the game-over screen's TRY AGAIN,
// the pause menu's restart) chooses the same level again.
#include "platform/core/world.h"

namespace gs {

class LevelChoice : public WorldSystem {
 public:
  explicit LevelChoice(World&) {}

  // The earlier level the live scene replays, or 0 when it plays the level reached.
  int Replaying() const { return current_; }
  // The next scene replays `level` (0 or any level not below the one
  // reached: it plays the level reached).
  void ReplayNext(int level) { next_ = level > 0 ? level : 0; }

  void OnSceneUnload(World&) override {
    current_ = next_;
    next_ = 0;
  }

 private:
  int current_ = 0;
  int next_ = 0;
};

// The level the live scene plays: the replayed one, or the level reached
// (ReadStoredLevel). Every reader of "the level" in a scene asks this.
int PlayedLevel(World& world);
// Whether the live scene replays an earlier level.
bool IsReplay(World& world);

}  // namespace gs
