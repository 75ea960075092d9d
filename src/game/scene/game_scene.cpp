#include "game/scene/game_scene.h"

#include "game/scene/camera_rig.h"
#include "game/scene/interface_scene.h"
#include "game/scene/level_scene.h"
#include "game/scene/scene_looks.h"
#include "game/scene/scene_tuning.h"

namespace gs {

void BuildGameScene(World& world) {
  // Everything is read before anything is built, so a wrong value stops the
  // game with its message before half a scene exists.
  const SceneTuning tuning = LoadSceneTuning();
  RegisterSceneLooks(world);
  // Scene-start steps run in creation order: the camera paints the background,
  // the interface lays out its screens, then the controller builds the level.
  const CameraRig rig = BuildCameraRig(world, tuning.camera);
  BuildInterface(world, tuning.interface);
  LevelSceneCamera cam;
  cam.node = rig.node;
  cam.view = rig.view;
  cam.firstBallPos = rig.firstBallPos;
  cam.secondBallPos = rig.secondBallPos;
  cam.maxDistanceFromBalls = rig.maxDistanceFromBalls;
  BuildLevelScene(world, tuning.level, cam);
}

}  // namespace gs
