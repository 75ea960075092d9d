#include "game/scene/level_templates.h"

#include <string>

#include "game/actors/thrown_jewel_script.h"
#include "game/level/physics_calls.h"
#include "game/rules/tags.h"
#include "game/scene/level_tuning.h"
#include "game/scene/template_parts.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

using templates::AddBurst;
using templates::State;

// The level's templates give the skinned flag before the shader.
MeshRenderer* AddMesh(GameObject* obj, const std::string& mesh, const glm::vec4& color, bool skinned = false,
                      const std::string& shader = "lit") {
  return templates::AddMesh(obj, mesh, color, shader, skinned);
}

// The jewel's colour models, combo indicator and burst, shared by the jewel on
// the column and the throwable jewel (a thrown jewel that joins the chain is a
// copy of the throwable, so both must keep one layout).
void AddJewelChildren(World& w, GameObject* root, const LevelTuning& t, const std::vector<AnimatorState>& states) {
  for (int c = 0; c < kJewelColourModels; ++c) {
    GameObject* model = w.CreateTemplate("Color" + std::to_string(c), root);
    model->SetActive(false);
    auto* anim = model->AddComponent<Animator>();
    anim->states = states;
    anim->cosmetic = true;
    GameObject* mesh = w.CreateTemplate("Mesh", model);
    // The helix slots roll their objects over (180 degrees about z) with +z
    // toward the column's axis; the mesh rolls back and tips its table outward
    // and a little down, toward the player who looks up at the helix, so the
    // stones in front show their crown and star facets.
    mesh->SetLocalRotation(EulerToQuat(glm::vec3(0.f, 0.f, 180.f)) * EulerToQuat(glm::vec3(-120.f, 0.f, 0.f)));
    mesh->SetLocalScale(glm::vec3(t.jewelMeshScale));
    MeshRenderer* renderer = AddMesh(mesh, "jewel", t.jewelsColor[static_cast<size_t>(c)], /*skinned=*/true, "gem");
    MaterialPropertyBlock mark;
    mark.SetFloat(MeshRenderer::kMark, static_cast<float>(kColourMarks[c]));
    renderer->SetPropertyBlock(mark);
  }
  GameObject* indicator = w.CreateTemplate("ComboIndicator", root);
  indicator->SetActive(false);
  auto* glow = indicator->AddComponent<SpriteRenderer>();
  glow->sprite = "glow";
  glow->color = glm::vec4(1.f, 0.85f, 0.3f, 0.8f);
  glow->size = glm::vec2(t.jewelMeshScale * 2.f);
  auto* pulse = indicator->AddComponent<Animator>();
  pulse->states = {State("Pulse", {AnimCurve::Pulse(glm::vec3(0.25f), 2.f)})};
  pulse->defaultState = "Pulse";
  pulse->cosmetic = true;
  GameObject* burst = w.CreateTemplate("Burst", root);
  burst->SetActive(false);
  AddBurst(burst, glm::vec4(1.f), 1, t.burstSpeed, t.burstSize, ParticleRange(t.burstLifetime * 0.6f, t.burstLifetime));
}

}  // namespace

LevelTemplates BuildLevelTemplates(World& w, const LevelTuning& t) {
  LevelTemplates out;
  const glm::vec3 up(0.f, 1.f, 0.f);
  const AnimatorState idle =
      State("Goalkeeper Idle",
            {AnimCurve::Sway(glm::vec3(t.idleSwayDegrees, 0.f, t.idleSwayDegrees * 0.6f), t.idleSwayFrequency)});
  const AnimatorState walk = State("Walk", {AnimCurve::Sway(glm::vec3(0.f, 0.f, t.walkWobbleDegrees), t.walkFrequency),
                                            AnimCurve::Bob(glm::vec3(0.f, 0.01f, 0.f), t.walkFrequency * 2.f)});
  const AnimatorState running = State("Running", {AnimCurve::Spin(up, t.runningSpin)});

  // Column. Its object is scaled (1, column height, 1) around the helix's
  // middle, so the three sparkle emitters, spheres in its frame, become tall
  // ellipsoids: together they cover the column's whole height, and the
  // sparkles drift upward (negative gravity) in the column's colour.
  GameObject* column = w.CreateTemplate("Column");
  const char* emitterNames[3] = {"TopSparks", "Glow", "FootDust"};
  const float emitterHeights[3] = {0.55f, 0.f, -0.55f};
  for (int i = 0; i < 3; ++i) {
    GameObject* e = w.CreateTemplate(emitterNames[i], column);
    e->SetLocalPosition(glm::vec3(0.f, emitterHeights[i], 0.f));
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->maxParticles = 200;
    ps->rateOverTime = 24.f;
    ps->startLifetime = ParticleRange(1.5f, 3.f);
    ps->startSpeed = ParticleRange(0.02f, 0.12f);
    ps->startSize = ParticleRange(0.05f, 0.12f);
    ps->gravityModifier = -0.025f;
    ps->endSizeScale = 0.3f;
    ps->endAlpha = 0.f;
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.5f;
  }
  GameObject* body = w.CreateTemplate("Body", column);
  // The body spans twice the column object's height, from the ground to 5
  // above the top jewel; at a radius of 0.2 it leaves the jewels standing
  // 0.5 from the axis clear, so the helix reads as a spiral around it.
  body->SetLocalScale(glm::vec3(0.4f, 2.f, 0.4f));
  AddMesh(body, "column", glm::vec4(1.f), /*skinned=*/false, "column");
  out.column = column;

  // Jewel on the column.
  GameObject* jewel = w.CreateTemplate("Jewel");
  jewel->tag = tags::kBall;
  AddCapsuleVolume(*jewel, t.jewelVolumeRadius, t.jewelVolumeHeight, /*trigger=*/true);
  AddJewelChildren(w, jewel, t, {idle});
  out.jewel = jewel;

  // Throwable jewel.
  GameObject* thrown = w.CreateTemplate("ThrownJewel");
  thrown->tag = tags::kThrownBall;
  thrown->AddComponent<ThrownJewelScript>();
  AddKinematicBody(*thrown);
  AddCapsuleVolume(*thrown, t.thrownVolumeRadius, t.jewelVolumeHeight, /*trigger=*/false);
  AddJewelChildren(w, thrown, t, {idle, walk, running});
  out.thrownJewel = thrown;

  return out;
}

}  // namespace gs
