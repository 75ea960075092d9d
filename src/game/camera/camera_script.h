#pragma once
// The camera rig's component, on the camera's node: paints the background
// gradient chosen by the level number, orbits the node around the column (the
// world's vertical axis) while the player drags, shakes it on request, carries
// it toward the chest at the end of a level, and turns what its contact volume
// meets into game over. The slow climb is the level controller's: this
// component keeps whatever height it finds.
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/render/texture.h"

namespace gs {

class CameraScript : public Component<CameraScript> {
 public:
  static CameraScript* Instance;

  ObjectRef backgroundImg;  // a full-screen RawImage behind the 3D scene
  std::shared_ptr<Texture> backgroundTexture;
  std::vector<glm::vec4> backgroundGradient;  // two colours per theme (top, bottom), six themes
  float shakeAmount = 0.03f;
  glm::vec3 originalPos{0.f};
  bool isShake = false;
  float shakeDuration = 0.f;
  float startY = 0.f;       // yaw at the start of the current drag
  float newAngle = 0.f;     // yaw last set by a drag
  int powerOfRotation = 0;  // degrees of yaw per quarter screen width of drag
  float radiusOfPosition = 2.f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnDestroy() override;

  void SetColor(bool bright);
  void Shaking(float dur, float am);
  void SaveStartCameraAngle();
  void MoveCamera(float d);
  void SetRadiusOfPosition(float rad);
  void GoToChest(glm::vec3 pos);
  void ToTheSky();
};

}  // namespace gs
