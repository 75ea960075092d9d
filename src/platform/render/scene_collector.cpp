#include "platform/render/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <type_traits>

#include "platform/anim/particle_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/marks.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_shape.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gs {
namespace {

constexpr float kQuadRadius = 0.7072f;  // the unit quad's corner from its centre

// The largest factor by which a transform stretches a length.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

constexpr float kReferenceAspect = 9.f / 16.f;

// A mark the shaders know, or none.
int ShownMark(int mark) { return mark >= 1 && mark <= marks::kCount ? mark : marks::kNone; }

}  // namespace

float FitFieldOfView(float verticalDegrees, float aspect) {
  if (aspect >= kReferenceAspect || aspect <= 0.f) return verticalDegrees;
  const float halfV = glm::radians(verticalDegrees) * 0.5f;
  const float halfH = std::atan(std::tan(halfV) * kReferenceAspect);
  return glm::degrees(2.f * std::atan(std::tan(halfH) / aspect));
}

float LensShift(float aspect, float bottomInset) {
  if (aspect >= kReferenceAspect || aspect <= 0.f) return 0.f;
  const float picture = aspect / kReferenceAspect;  // the 9:16 picture's height, as a fraction of the screen's
  // Its centre, as a fraction of the screen's height from the top: as low as
  // the safe area's bottom lets it, but with all of it on the screen.
  const float centre = std::max(picture * 0.5f, 1.f - std::max(bottomInset, 0.f) - picture * 0.5f);
  return -2.f * (centre - 0.5f);
}

SceneCollector::SceneCollector(MeshLibrary& meshes, const LookRegistry& looks)
    : meshes_(meshes), looks_(looks), quad_(meshes.Find("quad")) {}

int SceneCollector::MeshIndex(std::string_view name) {
  if (lastMesh_ >= 0 && name == lastMeshName_) return lastMesh_;
  if (!meshes_.Has(name) && std::find(unknownMeshes_.begin(), unknownMeshes_.end(), name) == unknownMeshes_.end()) {
    unknownMeshes_.emplace_back(name);
    DebugLog("Renderer: no mesh \"" + std::string(name) + "\", drawing a sphere");
  }
  lastMesh_ = meshes_.Find(name);
  lastMeshName_.assign(name);
  return lastMesh_;
}

Batch& SceneCollector::BatchFor(int mesh, int kind, Blend blend, int shape, bool marked) {
  for (Batch& b : batches_)
    if (b.mesh == mesh && b.kind == kind && b.blend == blend && b.shape == shape && b.marked == marked) return b;
  batches_.push_back({mesh, kind, blend, shape, marked, {}, 0.f});
  ordered_.reserve(batches_.size());
  return batches_.back();
}

int SceneCollector::FarOrNear(int mesh, const glm::mat4& model, const glm::vec4& bounds) const {
  if (meshes_.FarMesh(mesh) < 0 || pixelsPerUnit_ <= 0.f) return mesh;
  const glm::vec3 centre(model * glm::vec4(glm::vec3(bounds), 1.f));
  const float depth = glm::dot(centre - frame_.cameraPosition, forward_);
  if (depth <= 0.f) return mesh;
  const float pixels = bounds.w * MaxScale(model) * pixelsPerUnit_ / depth;
  // Down the chain of far meshes while the stone is smaller than each one's size.
  for (int far = meshes_.FarMesh(mesh); far >= 0 && pixels < meshes_.FarPixels(mesh); far = meshes_.FarMesh(mesh))
    mesh = far;
  return mesh;
}

bool SceneCollector::InView(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// Nearest first: instances within each opaque batch, then the batches by
// their nearest instance (the jewels in front before the column behind them).
void SceneCollector::OrderOpaque() {
  const glm::vec3 eye = frame_.cameraPosition;
  for (Batch& b : batches_) {
    if (b.blend != Blend::Opaque || b.instances.empty()) continue;
    order_.clear();
    for (size_t i = 0; i < b.instances.size(); ++i)
      order_.push_back({glm::dot(glm::vec3(b.instances[i].model[3]) - eye, forward_), static_cast<uint32_t>(i)});
    std::sort(order_.begin(), order_.end());
    sorted_.clear();
    for (const auto& [depth, i] : order_) sorted_.push_back(b.instances[i]);
    b.instances.swap(sorted_);
    b.nearest = order_.front().first;
  }
}

int SceneCollector::InstanceCount() const {
  int n = 0;
  for (const Batch* b : ordered_) n += static_cast<int>(b->instances.size());
  return n;
}

void SceneCollector::FindBackground(World& world) {
  // The background's colours come from a 1 x N texture on a canvas drawn
  // behind the scene (the level's gradient); they tint fog and reflections.
  for (GameObject* root : world.Roots()) {
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (!canvas || canvas->sortingOrder >= 0 || !root->ActiveSelf()) continue;
    images_.clear();
    root->GetComponentsInChildren(images_, false);
    for (const RawImage* image : images_) {
      const Texture* t = image->texture.get();
      if (!t || t->width < 1 || t->height < 2 || t->pixels.size() < static_cast<size_t>(t->width * t->height)) continue;
      const glm::vec4 bottom = glm::vec4(t->pixels.front()) / 255.f * image->color;
      const glm::vec4 top = glm::vec4(t->pixels.back()) / 255.f * image->color;
      frame_.skyBottom = glm::vec3(bottom);
      frame_.skyTop = glm::vec3(top);
      return;
    }
  }
  frame_.skyTop = frame_.skyBottom = frame_.clearColor;
}

template <class T>
const T* SceneCollector::FindCached(World& world, ObjectRef& cache) {
  if (GameObject* obj = cache.get(); obj && obj->ActiveInHierarchy())
    if (const T* c = obj->GetComponent<T>(); c && c->Enabled()) return c;
  cache = ObjectRef();
  // A scene without one is searched again only after a new scene or a new object.
  const int64_t stamp =
      static_cast<int64_t>(world.ScenesLoaded()) * 1000003 + static_cast<int64_t>(world.ObjectCount());
  int64_t& searched = std::is_same_v<T, Camera> ? cameraSearched_ : lightSearched_;
  if (searched == stamp) return nullptr;
  searched = stamp;
  std::vector<T*> found;
  for (GameObject* root : world.Roots()) {
    if (root->GetComponent<Canvas>()) continue;
    found.clear();
    root->GetComponentsInChildren(found, false);
    for (T* c : found)
      if (c->Enabled()) {
        cache = ObjectRef(&c->gameObject());
        return c;
      }
  }
  return nullptr;
}

void SceneCollector::Collect(World& world, float aspect, float heightPixels) {
  for (Batch& b : batches_) b.instances.clear();
  frame_.hasCamera = false;

  // The camera and the light first: billboards and fog need them. Both are
  // remembered between frames and searched for only when they went away.
  const Camera* camera = FindCached<Camera>(world, cameraObject_);
  const Light* light = FindCached<Light>(world, lightObject_);
  if (camera) {
    frame_.hasCamera = true;
    frame_.verticalFov = FitFieldOfView(camera->fieldOfView, aspect);
    frame_.view = camera->ViewMatrix();
    frame_.projection =
        glm::perspectiveLH_NO(glm::radians(frame_.verticalFov), aspect, camera->nearClipPlane, camera->farClipPlane);
    const UiSystem& screen = world.System<UiSystem>();
    // Clip y gains shift * w (w is the depth in front of the camera): the
    // whole picture moves by `shift` in device units.
    frame_.projection[2][1] += LensShift(aspect, screen.Insets().bottom / static_cast<float>(screen.ScreenHeight()));
    frame_.cameraPosition = camera->gameObject().Position();
    frame_.clearColor = glm::vec3(camera->backgroundColor);
    cameraRotation_ = glm::mat3_cast(camera->gameObject().Rotation());
    // The planes of the view, from the rows of its matrix (Gribb and Hartmann).
    const glm::mat4 m = glm::transpose(frame_.projection * frame_.view);
    const glm::vec4 rows[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (int i = 0; i < 6; ++i) planes_[i] = rows[i] / glm::length(glm::vec3(rows[i]));
    forward_ = camera->gameObject().Forward();
    pixelsPerUnit_ = heightPixels * 0.5f / std::tan(glm::radians(frame_.verticalFov) * 0.5f);
  } else {
    for (glm::vec4& p : planes_) p = glm::vec4(0.f);
  }
  culled_ = 0;
  if (light) {
    frame_.lightDirection = light->Direction();
    frame_.lightColor = glm::vec3(light->color) * light->intensity;
    frame_.ambient = glm::vec3(light->ambientColor);
  }
  FindBackground(world);
  const MarkSwitch* marks = world.FindSystem<MarkSwitch>();
  marksOn_ = marks && marks->on;

  for (GameObject* root : world.Roots())
    if (!root->GetComponent<Canvas>()) Visit(*root);

  OrderOpaque();
  ordered_.clear();
  for (Blend blend : {Blend::Opaque, Blend::Alpha, Blend::Additive})
    for (const Batch& b : batches_)
      if (b.blend == blend && !b.instances.empty()) ordered_.push_back(&b);
  // Stable: batches equally near keep the order they were made in.
  std::stable_sort(ordered_.begin(), ordered_.end(), [](const Batch* a, const Batch* b) {
    if (a->blend != b->blend) return a->blend < b->blend;
    return a->blend == Blend::Opaque && a->nearest < b->nearest;
  });
}

void SceneCollector::Visit(GameObject& root) {
  stack_.clear();
  stack_.push_back(&root);
  while (!stack_.empty()) {
    GameObject* obj = stack_.back();
    stack_.pop_back();
    if (!obj->ActiveSelf() || obj->IsDestroyed()) continue;
    for (auto it = obj->Children().rbegin(); it != obj->Children().rend(); ++it) stack_.push_back(*it);

    for (const auto& component : obj->Components()) {
      Behaviour* c = component.get();
      if (!c->Enabled()) continue;
      const std::type_info& type = typeid(*c);
      if (type == typeid(MeshRenderer)) {
        const auto* r = static_cast<const MeshRenderer*>(c);
        const glm::vec4 color = r->EffectiveColor();
        const int mesh = MeshIndex(r->mesh);
        const int kind = r->sharedMaterial ? looks_.Find(r->sharedMaterial->shader) : 0;
        Blend blend = looks_.Get(kind).blend;
        if (blend == Blend::Opaque && color.a < 0.999f) blend = Blend::Alpha;
        if (color.a <= 0.f) continue;
        const glm::mat4& model = obj->LocalToWorld();
        const glm::vec4& bounds = meshes_.Bounds(mesh);
        if (!InView(glm::vec3(model * glm::vec4(glm::vec3(bounds), 1.f)), bounds.w * MaxScale(model))) {
          ++culled_;
          continue;
        }
        const int mark = marksOn_ && !looks_.Get(kind).marking.empty() ? ShownMark(r->Mark()) : 0;
        BatchFor(FarOrNear(mesh, model, bounds), kind, blend, 0, mark > 0)
            .instances.push_back({model, color, glm::vec4(0.f, static_cast<float>(mark), 0.f, 0.f)});
      } else if (type == typeid(SpriteRenderer)) {
        const auto* s = static_cast<const SpriteRenderer*>(c);
        if (s->color.a <= 0.f) continue;
        glm::mat4 m = obj->LocalToWorld() * glm::scale(glm::mat4(1.f), glm::vec3(s->size, 1.f));
        if (!InView(glm::vec3(m[3]), kQuadRadius * MaxScale(m))) {
          ++culled_;
          continue;
        }
        const int shape = ShapeOf(s->sprite);
        const int mark = marksOn_ ? ShownMark(s->mark) : 0;
        BatchFor(quad_, LookRegistry::kFlat, Blend::Alpha, shape, mark > 0)
            .instances.push_back({m, s->color, glm::vec4(static_cast<float>(shape), static_cast<float>(mark), 0, 0)});
      } else if (type == typeid(LineRenderer)) {
        const auto* l = static_cast<const LineRenderer*>(c);
        const glm::vec3 a = l->WorldPosition(0), b = l->WorldPosition(1);
        const glm::vec3 along = b - a;
        if (glm::length(along) < 1e-6f || l->color.a <= 0.f) continue;
        const glm::vec3 mid = (a + b) * 0.5f;
        glm::vec3 toCamera = frame_.cameraPosition - mid;
        glm::vec3 side = glm::cross(along, toCamera);
        if (glm::length(side) < 1e-6f) side = glm::cross(along, glm::vec3(0, 0, 1));
        if (glm::length(side) < 1e-6f) side = glm::cross(along, glm::vec3(1, 0, 0));
        // The band is three times the line's width: a bright core in the
        // middle third and a soft glow around it.
        side = glm::normalize(side) * (l->width * 3.f);
        const glm::vec3 normal = glm::normalize(glm::cross(side, along));
        glm::mat4 m(glm::vec4(along, 0), glm::vec4(side, 0), glm::vec4(normal, 0), glm::vec4(mid, 1));
        // A line without a material glows; with one, its look decides.
        const bool additive = !l->material || looks_.Get(looks_.Find(l->material->shader)).blend == Blend::Additive;
        const Blend blend = additive ? Blend::Additive : Blend::Alpha;
        BatchFor(quad_, LookRegistry::kFlat, blend, shapes::kBeam)
            .instances.push_back({m, l->color, glm::vec4(static_cast<float>(shapes::kBeam), 0, 0, 0)});
      } else if (type == typeid(ParticleSystem)) {
        const auto* ps = static_cast<const ParticleSystem*>(c);
        if (ps->Particles().empty()) continue;
        Batch& batch = BatchFor(quad_, LookRegistry::kFlat, Blend::Alpha, shapes::kSpark);
        for (const Particle& p : ps->Particles()) {
          if (p.color.a <= 0.f || p.size <= 0.f) continue;
          const glm::vec3 at = ps->WorldPosition(p);
          if (!InView(at, kQuadRadius * p.size)) {
            ++culled_;
            continue;
          }
          glm::mat4 m(cameraRotation_ * p.size);
          m[3] = glm::vec4(at, 1.f);
          batch.instances.push_back({m, p.color, glm::vec4(static_cast<float>(shapes::kSpark), 0, 0, 0)});
        }
      }
    }
  }
}

}  // namespace gs
