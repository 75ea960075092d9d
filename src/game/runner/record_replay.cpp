/*
 * Replays a recorded session in a world and checks where it ends. Begin restores the saved state
 * and loads the scene, BeforeStep applies screen changes as their frames come up, and Matches
 * compares the final frame and checksum.
 */
#include "game/runner/record_replay.h"

#include "game/progress/level_choice.h"
#include "game/runner/state_checksum.h"
#include "platform/input/input_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace gs {

void RecordReplay::Apply(const RecordedScreen& s) {
  world_.System<UiSystem>().SetScreen(s.size, s.pixelRatio, s.insets);
}

bool RecordReplay::Begin() {
  if (record_.screens.empty() || record_.start.way == World::SceneStart::Way::kElsewhere) return false;
  world_.System<Prefs>().ReplaceAll(record_.prefs);
  world_.System<LevelChoice>().ReplayNext(record_.replayedLevel);
  world_.GameRandom().SetState(record_.random);
  world_.VisualRandom().SetState(record_.visualRandom);
  Apply(record_.screens[0].screen);
  world_.System<UiSystem>().SetPointer(record_.pointer);
  InputQueue& queue = world_.System<InputSystem>().Queue();
  for (const TouchEvent& e : record_.events) queue.Push(e);
  // Loading comes last, so the scene starts with the recorded preferences, random states and
  // screen already in place.
  return world_.LoadSceneAs(0, record_.start);
}

void RecordReplay::BeforeStep() {
  // Catches up on every change now due: with two entries at frame 10, both are applied and the
  // later one stays.
  while (shown_ + 1 < record_.screens.size() && record_.screens[shown_ + 1].frame <= world_.FrameCount()) {
    ++shown_;
    Apply(record_.screens[shown_].screen);
  }
}

bool RecordReplay::Done() const { return world_.FrameCount() >= record_.frame; }

bool RecordReplay::Matches() const {
  return world_.FrameCount() == record_.frame && StateChecksum(world_) == record_.checksum;
}

}  // namespace gs
