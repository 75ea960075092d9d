#pragma once
// The camera rig of the game scene: the camera's node with CameraScript, its
// kinematic body and contact volume, the view the scene is drawn from, the
// background picture, and the values the level controller takes from it (the
// two ball spots and the climb's catch-up distance). Tuning comes from
// assets/tuning/camera.json.
//
// Geometry: the node orbits at radius 2 facing the column's axis and is pitched
// forward, so that its local point (0, -0.76, 1.92), where the laser's firing
// part goes, lies on the jewel line 0.5 from the axis; the ready ball's spot is
// on that line too, so anything fired straight up strikes the lowest jewel in
// front of the player. The view is a child pitched the other way, looking up at
// the helix above the launcher.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/world.h"

namespace gs {

class CameraScript;
class TuningReader;

struct CameraRig {
  GameObject* node = nullptr;        // the camera's node: the controller's cameraTransform
  GameObject* view = nullptr;        // the point of view, a child of the node
  GameObject* contact = nullptr;     // the object carrying the contact volume (the node)
  GameObject* background = nullptr;  // full-screen RawImage behind the 3D scene
  CameraScript* camera = nullptr;
  glm::vec3 firstBallPos{0.f};   // ready spot, in the node's frame
  glm::vec3 secondBallPos{0.f};  // waiting spot, in the node's frame
  float maxDistanceFromBalls = 0.f;
};

// The rig's values from assets/tuning/camera.json, checked, with the node's
// pitch solved from them; spots are in the yaw frame. Reading them builds
// nothing, so a wrong file is found before any scene exists.
struct CameraRigTuning {
  float maxDistanceFromBalls = 0.f, startHeight = 0.f;
  int powerOfRotation = 1;
  float nodePitch = 0.f;  // degrees forward, solved: the laser's firing point on the jewel line
  glm::vec3 readyBall{0.f}, waitingBall{0.f};
  glm::vec3 viewOffset{0.f};
  float viewPitch = 0.f, fieldOfView = 60.f;
  float lightPitch = 0.f, lightYaw = 0.f, lightIntensity = 1.f;
  glm::vec4 lightColor{1.f}, ambient{0.f};
  float contactHeight = 0.f, contactRadius = 0.f;
  std::vector<glm::vec4> backgroundGradient;
};

// Throw TuningError naming the file and field of a wrong or missing value.
CameraRigTuning ReadCameraRigTuning(const TuningReader& tuning);
CameraRigTuning LoadCameraRigTuning();  // assets/tuning/camera.json

CameraRig BuildCameraRig(World& world, const CameraRigTuning& tuning);
// Read, then build (assets/tuning/camera.json, or the given file).
CameraRig BuildCameraRig(World& world);
CameraRig BuildCameraRig(World& world, const TuningReader& tuning);

}  // namespace gs
