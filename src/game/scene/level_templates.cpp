#include "game/scene/level_templates.h"

#include <string>

#include "game/actors/destroyer_script.h"
#include "game/actors/ring_script.h"
#include "game/actors/thrown_jewel_script.h"
#include "game/level/physics_calls.h"
#include "game/scene/level_tuning.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

AnimatorState State(std::string name, std::vector<AnimCurve> curves, float length = 1.f, bool loop = true) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip.length = length;
  s.clip.loop = loop;
  s.clip.curves = std::move(curves);
  return s;
}

MeshRenderer* AddMesh(GameObject* obj, const std::string& mesh, const glm::vec4& color, bool skinned = false,
                      const std::string& shader = "lit") {
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->skinned = skinned;
  r->sharedMaterial = MakeMaterial(mesh, color, shader);
  return r;
}

ParticleSystem* AddBurst(GameObject* obj, const LevelTuning& t, const glm::vec4& color, int count) {
  auto* ps = obj->AddComponent<ParticleSystem>();
  ps->duration = 1.f;
  ps->loop = false;
  ps->playOnAwake = true;
  ps->startLifetime = ParticleRange(t.burstLifetime * 0.6f, t.burstLifetime);
  ps->startSpeed = ParticleRange(t.burstSpeed * 0.5f, t.burstSpeed);
  ps->startSize = ParticleRange(t.burstSize * 0.7f, t.burstSize * 1.3f);
  ps->startColor = color;
  ps->gravityModifier = 0.3f;
  ps->endSizeScale = 0.2f;
  ps->endAlpha = 0.f;
  ps->shape = ParticleShape::Sphere;
  ps->radius = 0.05f;
  ps->bursts = {ParticleBurst{0.f, count}};
  return ps;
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
    GameObject* mesh = w.CreateTemplate("Mesh", model);
    // The helix slots roll their objects over (180 degrees about z); the mesh
    // rolls back so the gem's table faces up on the column.
    mesh->SetLocalEulerAngles(glm::vec3(0.f, 0.f, 180.f));
    mesh->SetLocalScale(glm::vec3(t.jewelMeshScale));
    AddMesh(mesh, "jewel", t.jewelsColor[static_cast<size_t>(c)], /*skinned=*/true);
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
  GameObject* burst = w.CreateTemplate("Burst", root);
  burst->SetActive(false);
  AddBurst(burst, t, glm::vec4(1.f), 1);
}

GameObject* Special(World& w, const LevelTuning& t, const std::string& name, const std::string& tag,
                    const std::string& mesh, const glm::vec4& color, const glm::vec4& trail,
                    const std::vector<AnimatorState>& states) {
  GameObject* root = w.CreateTemplate(name);
  root->tag = tag;
  root->AddComponent<ThrownJewelScript>();
  AddKinematicBody(*root);
  AddSphereVolume(*root, t.thrownVolumeRadius, /*trigger=*/false);
  GameObject* model = w.CreateTemplate("Model", root);
  model->SetLocalScale(glm::vec3(t.specialMeshScale));
  AddMesh(model, mesh, color, false, tag == "Transparent" ? "transparent" : "emissive");
  model->AddComponent<Animator>()->states = states;
  GameObject* tail = w.CreateTemplate("Trail", root);
  auto* ps = tail->AddComponent<ParticleSystem>();
  ps->rateOverTime = 30.f;
  ps->startLifetime = ParticleRange(0.2f, 0.4f);
  ps->startSpeed = ParticleRange(0.1f, 0.3f);
  ps->startSize = ParticleRange(0.03f, 0.06f);
  ps->startColor = trail;
  ps->endAlpha = 0.f;
  ps->shape = ParticleShape::Sphere;
  ps->radius = 0.05f;
  return root;
}

GameObject* Bonus(World& w, const LevelTuning& t, const std::string& name, const std::string& tag,
                  const std::string& mesh, const glm::vec4& color) {
  GameObject* root = w.CreateTemplate(name);
  root->tag = tag;
  AddSphereVolume(*root, t.bonusVolumeRadius, /*trigger=*/true);
  GameObject* model = w.CreateTemplate("Model", root);
  model->SetLocalScale(glm::vec3(t.bonusMeshScale));
  AddMesh(model, mesh, color);
  auto* anim = model->AddComponent<Animator>();
  anim->states = {State("Turn", {AnimCurve::Spin(glm::vec3(0.f, 1.f, 0.f), t.bonusTurnSpeed),
                                 AnimCurve::Bob(glm::vec3(0.f, 0.015f, 0.f), 0.8f)})};
  anim->defaultState = "Turn";
  GameObject* pop = w.CreateTemplate("Pop", root);
  pop->SetActive(false);
  AddBurst(pop, t, color, 12);
  return root;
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

  // Column.
  GameObject* column = w.CreateTemplate("Column");
  const char* emitterNames[3] = {"TopSparks", "Glow", "FootDust"};
  const float emitterHeights[3] = {0.98f, 0.f, -0.98f};
  for (int i = 0; i < 3; ++i) {
    GameObject* e = w.CreateTemplate(emitterNames[i], column);
    e->SetLocalPosition(glm::vec3(0.f, emitterHeights[i], 0.f));
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->rateOverTime = i == 1 ? 4.f : 10.f;
    ps->startLifetime = ParticleRange(1.f, 2.f);
    ps->startSpeed = ParticleRange(0.2f, 0.6f);
    ps->startSize = ParticleRange(0.03f, 0.08f);
    ps->endAlpha = 0.f;
    ps->shape = i == 1 ? ParticleShape::Sphere : ParticleShape::Cone;
    ps->radius = 0.35f;
    ps->angle = 35.f;
  }
  GameObject* body = w.CreateTemplate("Body", column);
  // The column's object is scaled (1, column height, 1) around the helix's
  // middle; the body spans twice that, from the ground to 5 above the top
  // jewel, and is thin enough to leave the jewels at 0.5 standing clear.
  body->SetLocalScale(glm::vec3(0.6f, 2.f, 0.6f));
  AddMesh(body, "column", glm::vec4(1.f));
  out.column = column;

  // Jewel on the column.
  GameObject* jewel = w.CreateTemplate("Jewel");
  jewel->tag = "Ball";
  AddCapsuleVolume(*jewel, t.jewelVolumeRadius, t.jewelVolumeHeight, /*trigger=*/true);
  AddJewelChildren(w, jewel, t, {idle});
  out.jewel = jewel;

  // Throwable jewel.
  GameObject* thrown = w.CreateTemplate("ThrownJewel");
  thrown->tag = "ThrownBall";
  thrown->AddComponent<ThrownJewelScript>();
  AddKinematicBody(*thrown);
  AddCapsuleVolume(*thrown, t.thrownVolumeRadius, t.jewelVolumeHeight, /*trigger=*/false);
  AddJewelChildren(w, thrown, t, {idle, walk, running});
  out.thrownJewel = thrown;

  out.fireball = Special(w, t, "Fireball", "Fireball", "fireball", glm::vec4(1.f, 0.45f, 0.1f, 1.f),
                         glm::vec4(1.f, 0.6f, 0.1f, 0.9f), {walk, running});
  out.transparent = Special(w, t, "TransparentBall", "Transparent", "transparent", glm::vec4(0.85f, 0.95f, 1.f, 0.45f),
                            glm::vec4(0.9f, 0.97f, 1.f, 0.6f), {walk, running});

  // Bonus pickups, in the order the builder hands them out.
  out.bonuses = {
      Bonus(w, t, "LaserBonus", "Laser", "laser", glm::vec4(1.f, 0.2f, 0.25f, 1.f)),
      Bonus(w, t, "PauseBonus", "PauseBall", "pause", glm::vec4(0.35f, 0.8f, 1.f, 1.f)),
      Bonus(w, t, "TransparentBonus", "Transparent", "transparent", glm::vec4(0.85f, 0.95f, 1.f, 0.6f)),
      Bonus(w, t, "PointerBonus", "Pointer", "pointer", glm::vec4(0.3f, 1.f, 0.5f, 1.f)),
      Bonus(w, t, "BombBonus", "Bomb", "bomb", glm::vec4(0.2f, 0.2f, 0.22f, 1.f)),
  };

  // Ring around the column, turning at its own speed.
  GameObject* ring = w.CreateTemplate("Ring");
  ring->tag = "Ring";
  ring->AddComponent<RingScript>();
  AddBoxVolume(*ring, t.ringVolumeSize, /*trigger=*/true);
  auto* ringAnim = ring->AddComponent<Animator>();
  ringAnim->states = {State("RingTurn", {AnimCurve::Spin(up, t.ringTurnSpeed, "Mesh")})};
  ringAnim->defaultState = "RingTurn";
  GameObject* ringMesh = w.CreateTemplate("Mesh", ring);
  ringMesh->SetLocalScale(glm::vec3(t.ringMeshScale, t.ringMeshScale * 0.6f, t.ringMeshScale));
  AddMesh(ringMesh, "ring", glm::vec4(0.95f, 0.8f, 0.3f, 1.f), false, "metal");
  out.ring = ring;

  // Destroyer volume above the column: invisible.
  GameObject* destroyer = w.CreateTemplate("Destroyer");
  destroyer->AddComponent<DestroyerScript>();
  AddBoxVolume(*destroyer, t.destroyerVolumeSize, /*trigger=*/true);
  out.destroyer = destroyer;

  // Chest.
  GameObject* chest = w.CreateTemplate("Chest");
  chest->tag = "Chest";
  AddSphereVolume(*chest, t.chestVolumeRadius, /*trigger=*/true);
  chest->SetLocalScale(glm::vec3(1.f));
  auto* chestAnim = chest->AddComponent<Animator>();
  chestAnim->states = {
      State("ChestAnimation", {AnimCurve::Bob(glm::vec3(0.f, 0.05f, 0.f), 0.5f)}),
      State("ChestScaleAnimation",
            {AnimCurve::Keyed(AnimChannel::Scale,
                              {{0.f, glm::vec3(1.f)}, {0.12f, glm::vec3(1.2f)}, {0.3f, glm::vec3(1.f)}})},
            0.3f, false)};
  GameObject* chestBody = w.CreateTemplate("Body", chest);
  chestBody->SetLocalScale(glm::vec3(t.chestMeshScale));
  AddMesh(chestBody, "chest", glm::vec4(0.62f, 0.38f, 0.18f, 1.f));
  GameObject* door = w.CreateTemplate("Door", chest);
  door->SetLocalPosition(glm::vec3(0.f, t.chestMeshScale * 0.5f, -t.chestMeshScale * 0.5f));
  GameObject* doorMesh = w.CreateTemplate("Mesh", door);
  doorMesh->SetLocalScale(glm::vec3(t.chestMeshScale));
  AddMesh(doorMesh, "chest_lid", glm::vec4(0.7f, 0.45f, 0.2f, 1.f));
  GameObject* innerKey = w.CreateTemplate("Key", chest);
  innerKey->SetLocalScale(glm::vec3(0.f));
  AddMesh(innerKey, "key", glm::vec4(1.f, 0.85f, 0.2f, 1.f), false, "metal");
  innerKey->AddComponent<Animator>()->states = {
      State("KeyAnimation",
            {AnimCurve::Keyed(AnimChannel::Scale, {{0.f, glm::vec3(0.f)}, {0.5f, glm::vec3(t.keyMeshScale)}}, ""),
             AnimCurve::Keyed(AnimChannel::Position, {{0.f, glm::vec3(0.f)}, {0.5f, glm::vec3(0.f, 0.4f, 0.f)}}, "")},
            0.5f, false)};
  GameObject* coinsObj = w.CreateTemplate("Coins", chest);
  auto* coinFx = AddBurst(coinsObj, t, glm::vec4(1.f, 0.85f, 0.2f, 1.f), 15);
  coinFx->playOnAwake = false;
  out.chest = chest;

  // Flying key.
  GameObject* key = w.CreateTemplate("FlyingKey");
  key->tag = "Key";
  AddCapsuleVolume(*key, t.keyVolumeRadius, t.keyVolumeHeight, /*trigger=*/true);
  GameObject* keyMesh = w.CreateTemplate("Mesh", key);
  keyMesh->SetLocalScale(glm::vec3(1.f));
  AddMesh(keyMesh, "key", glm::vec4(1.f, 0.85f, 0.2f, 1.f), false, "metal");
  auto* keyAnim = key->AddComponent<Animator>();
  keyAnim->states = {
      State("KeyFloat", {AnimCurve::Bob(glm::vec3(0.f, 0.08f, 0.f), 0.6f, "Mesh"), AnimCurve::Spin(up, 45.f, "Mesh")})};
  keyAnim->defaultState = "KeyFloat";
  out.flyingKey = key;
  return out;
}

}  // namespace gs
