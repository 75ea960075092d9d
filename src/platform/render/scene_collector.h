#pragma once
// Turns the live scene into instance batches for a renderer, without touching
// any graphics API (so the batching can be tested and benchmarked on its own,
// and every backend's renderer shares it).
//
// Every visible mesh renderer, sprite, line and particle becomes one instance
// (model matrix, colour, shape parameters) in the batch of its mesh, look
// (the material's shader name, looked up in the world's LookRegistry) and
// blending. A frame therefore draws one call per batch, however many
// copies of a mesh the scene holds. Batches persist between frames and only their
// instance lists are refilled, so a steady scene allocates nothing per frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/render/look_registry.h"

namespace gs {

class World;
class GameObject;
class MeshLibrary;
class RawImage;

struct Instance {
  glm::mat4 model{1.f};
  glm::vec4 color{1.f};
  glm::vec4 params{0.f};  // x: picture shape of flat instances
};

struct Batch {
  int mesh = 0;
  int kind = 0;  // the look (LookRegistry), or LookRegistry::kFlat
  Blend blend = Blend::Opaque;
  std::vector<Instance> instances;
};

struct SceneFrame {
  bool hasCamera = false;
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::vec3 cameraPosition{0.f};
  glm::vec3 lightDirection{glm::normalize(glm::vec3(-0.4f, -0.8f, 0.5f))};
  glm::vec3 lightColor{1.f};
  glm::vec3 ambient{0.35f, 0.35f, 0.4f};
  glm::vec3 clearColor{0.f};
  glm::vec3 skyTop{0.55f, 0.75f, 0.95f};  // the background's colours, for fog and reflections
  glm::vec3 skyBottom{0.95f, 0.8f, 0.85f};
  float verticalFov = 60.f;  // degrees, after fitting to the aspect
};

// The vertical field of view that keeps the scene framed: the camera's own
// field is meant for a 9:16 portrait screen; narrower screens widen it so the
// same width stays in view, wider ones keep it.
float FitFieldOfView(float verticalDegrees, float aspect);
// How far the picture is moved up (in normalised device units, -1..1 across
// the screen's height; negative is down) so that on a screen taller than 9:16
// the 9:16 picture keeps to the bottom of the safe area, as the buttons below
// the launcher do (Anchor::Bottom), and the extra height shows more of the
// scene above. bottomInset is the safe area's bottom inset as a fraction of
// the screen's height. The 9:16 picture never leaves the screen: a 9:16 or
// wider screen keeps it centred.
float LensShift(float aspect, float bottomInset);

class SceneCollector {
 public:
  SceneCollector(const MeshLibrary& meshes, const LookRegistry& looks);

  // Gathers the scene for a viewport of the given aspect (width / height).
  void Collect(World& world, float aspect);

  const SceneFrame& Frame() const { return frame_; }
  // Batches in drawing order (opaque, alpha, additive), empty ones left out.
  const std::vector<const Batch*>& Ordered() const { return ordered_; }
  int InstanceCount() const;

 private:
  Batch& BatchFor(int mesh, int kind, Blend blend);
  void Visit(GameObject& root);
  void FindBackground(World& world);
  int MeshIndex(std::string_view name);

  const MeshLibrary& meshes_;
  const LookRegistry& looks_;
  SceneFrame frame_;
  std::vector<Batch> batches_;
  std::vector<const Batch*> ordered_;
  std::vector<GameObject*> stack_;
  int quad_ = 0;
  template <class T>
  const T* FindCached(World& world, ObjectRef& cache);

  std::string lastMeshName_;
  std::vector<std::string> unknownMeshes_;
  std::vector<RawImage*> images_;
  ObjectRef cameraObject_;
  ObjectRef lightObject_;
  int64_t cameraSearched_ = -1;  // scene stamp of the last search that found none
  int64_t lightSearched_ = -1;
  int lastMesh_ = -1;
  glm::mat3 cameraRotation_{1.f};
};

}  // namespace gs
