#pragma once
// Follows the levels as scenes come and go: one summary per level played (its
// result, frames, throws, runs removed, coins, bonuses taken and what lost
// it), and the levels won. Every
// front end counts through this one tracker, so `--levels K` stops after the
// same wins in the window as headless.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/play_stats.h"

namespace gs {

class World;

struct LevelSummary {
  int level = 0;
  std::string result;  // won, lost, running
  int64_t frames = 0;
  int throws = 0;
  int runsRemoved = 0;
  int coins = 0;
  uint32_t seed = 0;
  int bonuses = 0;     // bonus pickups struck
  std::string lostTo;  // what touched the camera: "jewel" or "ring"; empty unless lost
  // One line of JSON; tools read these lines, so the field order is fixed.
  std::string ToJson() const;
};

class LevelTracker {
 public:
  // Starts on the scene the world holds now.
  LevelTracker(World& world, uint32_t seed);

  // Call after each frame: a frame that loaded a new scene closes the old
  // scene's summary and opens the new one's.
  void AfterFrame();
  bool SceneChanged() const { return sceneChanged_; }  // the last frame loaded a new scene
  bool LevelEnded() const;                             // the current scene's level is won or lost
  // Levels won so far, the current scene's included.
  int Wins() const;
  // Closes the current scene's summary; call once, at the end of the run.
  void End();
  const std::vector<LevelSummary>& Levels() const { return levels_; }
  // Drops the last summary when nothing was played in it and it is not the
  // only one: the fresh scene a run of several levels stops on after its
  // last win.
  void DropUnplayedLast();

 private:
  void Begin();
  void Close(const PlayStats& stats);

  World& world_;
  uint32_t seed_;
  int scenes_ = 0;
  bool sceneChanged_ = false;
  int64_t frames_ = 0;
  int money_ = 0;
  int wins_ = 0;  // among the closed summaries
  PlayStats lastStats_;
  std::vector<LevelSummary> levels_;
};

}  // namespace gs
