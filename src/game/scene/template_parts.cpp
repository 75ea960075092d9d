/*
 * Builds the animation states, meshes and bursts that templates are assembled from. The two Add
 * functions put a component on the caller's object, fill it in and return it, so the caller can
 * still adjust it.
 */
#include "game/scene/template_parts.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace gs::templates {

AnimatorState State(std::string name, std::vector<AnimCurve> curves, float length, bool loop) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip.length = length;
  s.clip.loop = loop;
  s.clip.curves = std::move(curves);
  return s;
}

MeshRenderer* AddMesh(GameObject* obj, const std::string& mesh, const glm::vec4& color, const std::string& shader,
                      bool skinned) {
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->skinned = skinned;
  r->sharedMaterial = MakeMaterial(mesh, color, shader);
  return r;
}

ParticleSystem* AddBurst(GameObject* obj, const glm::vec4& color, int count, float speed, float size,
                         ParticleRange lifetime) {
  auto* ps = obj->AddComponent<ParticleSystem>();
  ps->duration = 1.f;
  ps->loop = false;
  ps->playOnAwake = true;
  ps->startLifetime = lifetime;
  // The slowest particle has half the top speed: 1.6 gives 0.8 to 1.6.
  ps->startSpeed = ParticleRange(speed * 0.5f, speed);
  // Spreads 30% to either side of `size`: 0.05 gives 0.035 to 0.065.
  ps->startSize = ParticleRange(size * 0.7f, size * 1.3f);
  ps->startColor = color;
  ps->gravityModifier = 0.3f;
  ps->endSizeScale = 0.2f;
  ps->endAlpha = 0.f;
  ps->shape = ParticleShape::Sphere;
  ps->radius = 0.05f;
  ps->bursts = {ParticleBurst{0.f, count}};
  return ps;
}

}  // namespace gs::templates
