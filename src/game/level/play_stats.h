#pragma once
// What happened in the current level: balls launched, runs removed, and how
// the level ended. The level's components report into it; the session driver
// reads it for the per-level summary lines and the state dump. Reset by each
// new scene.
#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace gs {

class PlayStats : public WorldSystem {
 public:
  PlayStats() = default;
  explicit PlayStats(World&) {}
  int throws = 0;
  int runsRemoved = 0;
  bool finished = false;  // ShowFinishUI ran in this scene
  bool gameOver = false;  // ShowGameOverUI ran in this scene
  int level = 0;          // the level this scene built
  bool started = false;   // the level began to play in this scene (StartLevel)
  int bonusesTaken = 0;   // bonus pickups struck (laser, pause, pointer, transparent, bomb)
  std::string lostTo;     // the tag of what touched the camera and lost the level ("Ball", "Ring")

  void OnSceneUnload(World&) override { *this = PlayStats(); }
  PlayStats& operator=(const PlayStats&) = default;
  PlayStats(const PlayStats&) = default;
};

}  // namespace gs
