// The camera rig. Three frames matter here:
//   - the yaw frame: the node's position turned by its yaw only (x right, y up,
//     z toward the column's axis, which lies orbit-radius ahead);
//   - the node's own frame: the yaw frame pitched forward by `nodePitch`;
//   - the view: a child of the node, further back and pitched up.
// The tuning file gives spots in the yaw frame, where the geometry is plain to
// read ("1.5 ahead is the jewel line"); this file turns them into the node's
// frame. The pitch is not tuned but solved: it is the one that puts the laser's
// firing point, a fixed point of the node's frame, on the jewel line.
#include "game/scene/camera_rig.h"

#include <cmath>
#include <string>

#include "game/camera/camera_script.h"
#include "game/rules/tags.h"
#include "game/scene/tuning_files.h"
#include "game/scene/tuning_reader.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace gs {

namespace {

constexpr float kDegrees = 57.2957795f;

glm::quat Pitch(float degrees) { return EulerToQuat(glm::vec3(degrees, 0.f, 0.f)); }

// The forward pitch (degrees, positive looks down) that brings the node-frame
// point p to `ahead` units in front of the node; the smaller root.
float SolvePitch(const TuningReader& t, glm::vec3 p, float ahead) {
  // z' = p.y sin(a) + p.z cos(a) = r cos(a - phi), phi = atan2(p.y, p.z).
  const float r = std::sqrt(p.y * p.y + p.z * p.z);
  if (r <= ahead || ahead <= 0.f)
    throw TuningError(t.Source() + ": field \"laserFiringPoint\" cannot reach the jewel line from the orbit");
  const float phi = std::atan2(p.y, p.z);
  return (phi + std::acos(ahead / r)) * kDegrees;
}

}  // namespace

CameraRigTuning ReadCameraRigTuning(const TuningReader& t) {
  const float orbit = CameraScript{}.radiusOfPosition;
  CameraRigTuning v;
  v.maxDistanceFromBalls = t.Float("maxDistanceFromBalls", 0.01f, 100.f);
  v.startHeight = t.Float("startHeight", -v.maxDistanceFromBalls, v.maxDistanceFromBalls);
  v.powerOfRotation = t.Int("powerOfRotation", 1, 3600);
  const float jewelLine = t.Float("jewelLine", 0.f, orbit - 0.01f);
  const float ahead = orbit - jewelLine;
  const glm::vec3 firing = t.Vec3("laserFiringPoint");
  const float readyHeight = t.Float("readyBallHeight", -5.f, 5.f);
  const glm::vec3 waiting = t.Vec3("waitingBall");
  const TuningReader view = t.Section("view");
  v.viewOffset = view.Vec3("offset");
  v.viewPitch = view.Float("pitch", -89.f, 89.f);
  v.fieldOfView = view.Float("fieldOfView", 10.f, 120.f);
  const TuningReader light = t.Section("light");
  v.lightPitch = light.Float("pitch", -89.f, 89.f);
  v.lightYaw = light.Float("yaw", -180.f, 180.f);
  v.lightColor = light.Color("color");
  v.lightIntensity = light.Float("intensity", 0.f, 4.f);
  v.ambient = light.Color("ambient");
  const TuningReader contact = t.Section("contact");
  v.contactHeight = contact.Float("height", -5.f, 5.f);
  v.contactRadius = contact.Float("radius", 0.05f, orbit);
  v.backgroundGradient = t.Colors("backgroundGradient", 12);

  v.nodePitch = SolvePitch(t, firing, ahead);
  v.readyBall = glm::vec3(0.f, readyHeight, ahead);
  v.waitingBall = waiting;
  return v;
}

CameraRigTuning LoadCameraRigTuning() { return ReadCameraRigTuning(TuningFiles::Get("camera.json")); }

CameraRig BuildCameraRig(World& world) { return BuildCameraRig(world, LoadCameraRigTuning()); }

CameraRig BuildCameraRig(World& world, const TuningReader& tuning) {
  return BuildCameraRig(world, ReadCameraRigTuning(tuning));
}

CameraRig BuildCameraRig(World& world, const CameraRigTuning& t) {
  const float orbit = CameraScript{}.radiusOfPosition;
  const glm::quat toNode = glm::inverse(Pitch(t.nodePitch));  // yaw frame -> node frame

  CameraRig rig;
  rig.maxDistanceFromBalls = t.maxDistanceFromBalls;
  rig.firstBallPos = toNode * t.readyBall;
  rig.secondBallPos = toNode * t.waitingBall;

  // Background picture, on a canvas drawn behind the 3D scene.
  GameObject* background = world.CreateObject("Background");
  background->AddComponent<Canvas>()->sortingOrder = -100;
  GameObject* picture = world.CreateObject("backgroundImg", background);
  auto* rect = picture->AddComponent<RectTransform>();
  rect->stretch = true;
  rect->sizeDelta = {0.f, 0.f};
  picture->AddComponent<RawImage>()->raycastTarget = false;
  rig.background = picture;

  // The node, on its orbit at yaw 0 facing the axis.
  GameObject* node = world.CreateObject("Camera");
  node->tag = tags::kMainCamera;
  node->SetPosition(glm::vec3(0.f, t.startHeight, -orbit));
  node->SetRotation(Pitch(t.nodePitch));
  rig.node = node;

  GameObject* eye = world.CreateObject("View", node);
  eye->SetLocalPosition(toNode * t.viewOffset);
  eye->SetLocalRotation(toNode * Pitch(t.viewPitch));
  eye->AddComponent<Camera>()->fieldOfView = t.fieldOfView;
  rig.view = eye;

  // The key light rides on the view, so whatever the camera's turn the side
  // of the column and the facets facing the player are the lit ones.
  GameObject* lamp = world.CreateObject("KeyLight", eye);
  lamp->SetLocalRotation(EulerToQuat(glm::vec3(t.lightPitch, t.lightYaw, 0.f)));
  auto* key = lamp->AddComponent<Light>();
  key->color = t.lightColor;
  key->intensity = t.lightIntensity;
  key->ambientColor = t.ambient;

  // The contact volume: a trigger sphere centred on the column's axis at the
  // node's height, carried by the node's kinematic body. Turning the camera
  // about the axis leaves it in place, and whatever the helix's turn the
  // lowest jewel meets it as the camera climbs into the helix.
  auto* body = node->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* volume = node->AddComponent<SphereCollider>();
  volume->isTrigger = true;
  volume->center = toNode * glm::vec3(0.f, t.contactHeight, orbit);
  volume->radius = t.contactRadius;
  rig.contact = node;

  CameraScript fields;
  fields.backgroundImg = picture;
  fields.backgroundGradient = t.backgroundGradient;
  fields.powerOfRotation = t.powerOfRotation;
  rig.camera = node->AddComponent<CameraScript>(fields);
  return rig;
}

}  // namespace gs
