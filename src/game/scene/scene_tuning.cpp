/*
 * Fills one struct from three loaders; an exception from any ends it.
 */
#include "game/scene/scene_tuning.h"

namespace gs {

SceneTuning LoadSceneTuning() {
  SceneTuning t;
  t.level = LoadLevelTuning();
  t.camera = LoadCameraRigTuning();
  t.interface = LoadInterfaceLayout();
  return t;
}

}  // namespace gs
