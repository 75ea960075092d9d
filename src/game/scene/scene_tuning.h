#pragma once
// Every tuning file of the game scene, read and checked: assets/tuning/
// level.json, camera.json and interface.json, in that order. Reading builds
// nothing, so a run checks its files this way before it touches anything,
// and the scene is built from what was read.
#include "game/scene/camera_rig.h"
#include "game/scene/interface_layout.h"
#include "game/scene/level_tuning.h"

namespace gs {

struct SceneTuning {
  LevelTuning level;
  CameraRigTuning camera;
  InterfaceLayout interface;
};

// Throws TuningError naming the first file and field that is wrong.
SceneTuning LoadSceneTuning();

}  // namespace gs
