#pragma once
// Plays a session record (session_record.h) again from its scene's start in
// a world that has run no frame: the store, the level chosen, both random
// sources, the screen and the followed finger put back as the scene found
// them, its input queued with its frames, and the scene loaded the way it was
// (World::LoadSceneAs). The caller steps the world, calling BeforeStep()
// before each step, until Done(); Matches() then says whether the game is in
// the state the record was written in. A saved level is continued and a
// shared run watched through this one path.
#include "game/runner/session_record.h"

namespace gs {

class World;

class RecordReplay {
 public:
  RecordReplay(World& world, SessionRecord record) : world_(world), record_(std::move(record)) {}

  // False when the world has stepped already or the record's start cannot be repeated.
  bool Begin();
  void BeforeStep();  // the screen changes due in the coming frame
  bool Done() const;
  bool Matches() const;
  const SessionRecord& Record() const { return record_; }
  // The screen the replay lays the scene out on now.
  const RecordedScreen& Screen() const { return record_.screens[shown_].screen; }

 private:
  void Apply(const RecordedScreen& s);

  World& world_;
  SessionRecord record_;
  size_t shown_ = 0;  // the screen in effect
};

}  // namespace gs
