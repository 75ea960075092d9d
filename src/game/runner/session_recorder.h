#pragma once
// Keeps the session record (session_record.h) of the live scene as it is
// played: what the scene started from, taken as it is built
// (OnSceneBuild), then every input event as it is delivered (Observe, from
// the input system's observer) and every change of screen before the frame
// it takes effect in (FollowScreen, before each step). Snapshot() gives the
// record as of now, with its checksum.
//
// A scene the record cannot carry is said once in the log and never
// recorded: one loaded from somewhere World::LoadSceneAs cannot repeat, a
// store with more or longer keys than a record holds, or more input events
// than it holds (a level played for hours).
#include <string>

#include "game/runner/session_record.h"
#include "platform/core/world.h"

namespace gs {

class SessionRecorder : public WorldSystem {
 public:
  explicit SessionRecorder(World& world) : world_(world) {}

  void OnSceneBuild(World& world) override;
  void Observe(const TouchEvent& e);
  void FollowScreen();

  // Whether the live scene can be recorded (see above).
  bool Recordable() const { return problem_.empty(); }
  SessionRecord Snapshot();
  const SessionRecord& Current() const { return record_; }

 private:
  void Unrecordable(const std::string& why);
  static RecordedScreen ScreenOf(World& world);

  World& world_;
  SessionRecord record_;
  std::string problem_ = "no scene yet";
};

}  // namespace gs
