/*
 * Grows a SessionRecord while a scene is played. OnSceneBuild starts a new one from the scene's
 * starting state, then Observe adds input and FollowScreen adds screens. problem_ is the gate they
 * share: once Unrecordable sets it, both return at once until the next scene is built. Snapshot
 * finishes a copy and leaves the running record as it is.
 */
#include "game/runner/session_recorder.h"

#include "game/progress/level_choice.h"
#include "game/runner/state_checksum.h"

namespace gs {

RecordedScreen SessionRecorder::ScreenOf(World& world) {
  const UiSystem& ui = world.System<UiSystem>();
  return {{ui.ScreenWidth(), ui.ScreenHeight()}, ui.PixelRatio(), ui.Insets()};
}

void SessionRecorder::OnSceneBuild(World& world) {
  SessionRecord r;
  r.build = ThisBuild();
  r.start = world.LastSceneStart();
  r.random = world.GameRandom().GetState();
  r.visualRandom = world.VisualRandom().GetState();
  r.pointer = world.System<UiSystem>().GetPointer();
  r.prefs = world.System<Prefs>().Entries();
  r.level = PlayedLevel(world);
  r.replayedLevel = world.System<LevelChoice>().Replaying();
  r.screens.push_back({r.start.frame, ScreenOf(world)});
  r.frame = r.start.frame;
  record_ = std::move(r);
  // Has to come before the checks below: Unrecordable returns early while a reason is set, so an
  // old one would hide this scene's.
  problem_.clear();
  if (record_.start.way == World::SceneStart::Way::kElsewhere)
    return Unrecordable("it was loaded from a step, not from input or at the end of a frame");
  if (record_.prefs.size() > SessionRecord::kMaxPrefs) return Unrecordable("the store holds too many keys");
  for (const Prefs::Entry& e : record_.prefs)
    if (e.key.empty() || e.key.size() > SessionRecord::kMaxName)
      return Unrecordable("the store holds a key of " + std::to_string(e.key.size()) + " characters");
}

void SessionRecorder::Unrecordable(const std::string& why) {
  // The first reason stands, which keeps the log to one line a scene.
  if (!problem_.empty()) return;
  problem_ = why;
  record_.events.clear();
  world_.GetLog().Write("This level cannot be kept for later: " + why);
}

void SessionRecorder::Observe(const TouchEvent& e) {
  if (!problem_.empty()) return;
  if (record_.events.size() >= SessionRecord::kMaxEvents) return Unrecordable("it has had too many touches");
  TouchEvent kept = e;
  if (kept.type == TouchEvent::Type::NamedPress || kept.type == TouchEvent::Type::Back) {
    if (kept.name.empty() || kept.name.size() > SessionRecord::kMaxName) return;  // pressed nothing
  } else if (kept.finger < 0 || kept.finger > 63) {
    return Unrecordable("a touch came from a finger past the 63rd");
  }
  record_.events.push_back(std::move(kept));
}

void SessionRecorder::FollowScreen() {
  if (!problem_.empty()) return;
  const RecordedScreen now = ScreenOf(world_);
  ScreenChange& last = record_.screens.back();
  if (now == last.screen) return;
  const int64_t frame = world_.FrameCount();
  // The first is the screen the scene was built on; a change in the frame
  // after it replaces only a change.
  if (last.frame == frame && record_.screens.size() > 1) {
    // Two changes in one frame become one, since ReadBody refuses a repeated frame from the third
    // screen on. With A from frame 10 and B at 20, a return to A still in 20 drops the entry and
    // leaves A last.
    last.screen = now;
    if (record_.screens.size() > 1 && record_.screens[record_.screens.size() - 2].screen == now)
      record_.screens.pop_back();
    return;
  }
  if (record_.screens.size() >= SessionRecord::kMaxScreenChanges)
    return Unrecordable("its screen has changed too often");
  record_.screens.push_back({frame, now});
}

SessionRecord SessionRecorder::Snapshot() {
  SessionRecord r = record_;
  // Stamped on the copy alone; record_.frame keeps the scene's start frame.
  r.frame = world_.FrameCount();
  r.checksum = StateChecksum(world_);
  return r;
}

}  // namespace gs
