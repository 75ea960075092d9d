#pragma once
// Turns the live scene into instance batches for a renderer, without touching
// any graphics API (so the batching can be tested and benchmarked on its own,
// and every backend's renderer shares it).
//
// Every visible mesh renderer, sprite, line and particle becomes one instance
// (model matrix, colour, shape parameters) in the batch of its mesh, look
// (the material's shader name, looked up in the world's LookRegistry) and
// blending; flat pictures are batched by their shape, which is their look. A
// frame therefore draws one call per batch, however many copies of a mesh the
// scene holds. Batches persist between frames and only their instance lists
// are refilled, so a steady scene allocates nothing per frame.
//
// What lies wholly outside the camera's view (a sphere around each mesh, sprite
// and particle tested against the six planes) is left out. Opaque batches are
// ordered and filled nearest first, so the depth test rejects the pixels
// hidden behind them before they are shaded; see-through ones keep the
// scene's order, as they blend.
//
// While the world's MarkSwitch is on, an instance that carries a mark
// (marks.h) goes to a batch of its own kind that shows it, when its look
// engraves marks or it is a flat picture; with the switch off marks are not
// even read. A level's jewels all carry one, so the switch moves their batches
// whole and adds no draw.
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
  glm::vec4 params{0.f};  // x: picture shape of flat instances; y: the mark shown (marks.h), 0 for none
};

struct Batch {
  int mesh = 0;
  int kind = 0;  // the look (LookRegistry), or LookRegistry::kFlat
  Blend blend = Blend::Opaque;
  int shape = 0;        // the picture shape of a flat batch (picture_shape.h); 0 for a look's
  bool marked = false;  // its instances show marks (marks.h): drawn by the look's marking programs
  std::vector<Instance> instances;
  float nearest = 0.f;  // depth of the nearest instance, for ordering opaque batches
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
  SceneCollector(MeshLibrary& meshes, const LookRegistry& looks);

  // Gathers the scene for a viewport of the given aspect (width / height) and
  // height in pixels (which picks the far meshes; 0 draws every mesh in full).
  void Collect(World& world, float aspect, float heightPixels = 0.f);

  const SceneFrame& Frame() const { return frame_; }
  // Batches in drawing order (opaque, alpha, additive), empty ones left out.
  const std::vector<const Batch*>& Ordered() const { return ordered_; }
  int InstanceCount() const;
  // What the last Collect left out as outside the view.
  int Culled() const { return culled_; }

 private:
  Batch& BatchFor(int mesh, int kind, Blend blend, int shape = 0, bool marked = false);
  // Whether a sphere (world centre, radius) can be seen: not wholly outside a plane of the view.
  bool InView(const glm::vec3& centre, float radius) const;
  // The mesh to draw at this size on screen: its far mesh when it is small.
  int FarOrNear(int mesh, const glm::mat4& model, const glm::vec4& bounds) const;
  void OrderOpaque();
  void Visit(GameObject& root);
  void FindBackground(World& world);
  int MeshIndex(std::string_view name);

  MeshLibrary& meshes_;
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
  glm::vec4 planes_[6];  // the view's planes, normals inward; all zero without a camera (nothing culled)
  glm::vec3 forward_{0.f, 0.f, 1.f};
  int culled_ = 0;
  bool marksOn_ = false;                           // the world's MarkSwitch, for this frame
  float pixelsPerUnit_ = 0.f;                      // on screen, per world unit at depth 1: picks far meshes
  std::vector<std::pair<float, uint32_t>> order_;  // depth sort scratch
  std::vector<Instance> sorted_;
};

}  // namespace gs
