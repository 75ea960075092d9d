// The scene data of bonuses and the end of a level. Sizes are chosen against
// the helix: jewels stand 0.5 from the column's axis, 0.18 apart, and a throw
// rises along that line, so every volume a throw must meet reaches the line.
//
// The chest is placed rolled a quarter turn (its local Euler angles end in
// 270 about z), so its door turns about local z. Its body and the door's mesh
// carry the opposite turn, so that the chest stands upright, its front facing
// away from the column and the door's hinge running along its back edge.
#include "game/scene/bonus_templates.h"

#include <string>

#include "game/actors/destroyer_script.h"
#include "game/actors/laser.h"
#include "game/actors/laser_script.h"
#include "game/actors/ring_script.h"
#include "game/actors/thrown_jewel_script.h"
#include "game/level/physics_calls.h"
#include "game/rules/tags.h"
#include "game/scene/template_parts.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

using templates::AddBurst;
using templates::AddMesh;
using templates::State;

// Sizes of the looks and volumes.
constexpr float kBonusMeshScale = 0.32f;
constexpr float kBonusVolumeRadius = 0.1f;
constexpr float kAuraRadius = 0.24f;
constexpr float kSpecialMeshScale = 0.27f;
constexpr float kThrownVolumeRadius = 0.07f;
constexpr float kRingMeshScale = 1.45f;
const glm::vec3 kRingVolumeSize{1.3f, 0.08f, 1.3f};
// Throws rise from the ready spot on the jewel line, but a throw made while a
// ball still slides in from the launcher's origin (the camera's node, 2 from
// the axis) rises from there: the volume reaches 3 from the axis every way.
const glm::vec3 kDestroyerVolumeSize{6.f, 2.f, 6.f};
constexpr float kChestMeshScale = 0.6f;
constexpr float kChestVolumeRadius = 0.3f;
constexpr float kKeyMeshScale = 0.35f;
constexpr float kFlyingKeyVolumeRadius = 0.2f;
constexpr float kFlyingKeyVolumeHeight = 0.8f;
constexpr float kBeamWidth = 0.07f;

const glm::vec4 kGold{1.f, 0.85f, 0.2f, 1.f};
const glm::vec4 kLaserRed{1.f, 0.2f, 0.25f, 1.f};

// A keyed scale that sets the scale outright: the key inside the chest rests
// at scale 0, which no factor would ever grow.
AnimCurve ScaleKeys(std::vector<AnimKey> keys, std::string path = {}) {
  AnimCurve c = AnimCurve::Keyed(AnimChannel::Scale, std::move(keys), std::move(path));
  c.additive = false;
  return c;
}

AnimatorState PickupTurn() {
  return State("Turn",
               {AnimCurve::Spin(glm::vec3(0.f, 1.f, 0.f), 90.f), AnimCurve::Bob(glm::vec3(0.f, 0.015f, 0.f), 0.8f)});
}

// A twinkling aura in the pickup's colour, carried with it: it marks a bonus
// among the stones at a glance, from any side.
void AddAura(GameObject* root, const glm::vec4& color) {
  auto* aura = root->AddComponent<ParticleSystem>();
  aura->simulateInWorldSpace = false;
  aura->maxParticles = 32;
  aura->rateOverTime = 20.f;
  aura->startLifetime = ParticleRange(0.5f, 0.9f);
  aura->startSpeed = ParticleRange(0.1f, 0.25f);
  aura->startSize = ParticleRange(0.14f, 0.24f);
  aura->startColor = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.f), 0.5f), 1.f);
  aura->endSizeScale = 0.4f;
  aura->endAlpha = 0.f;
  aura->shape = ParticleShape::Sphere;
  aura->radius = kAuraRadius;
}

// The effect shown when a pickup is knocked from the column: child 1.
void AddKnockOffEffect(World& w, GameObject* root, const glm::vec4& color) {
  GameObject* pop = w.CreateTemplate("Pop", root);
  pop->SetActive(false);
  AddBurst(pop, color, 14);
}

GameObject* Pickup(World& w, const std::string& name, std::string_view tag, const std::string& mesh,
                   const glm::vec4& color, const std::string& shader = "lit") {
  GameObject* root = w.CreateTemplate(name);
  root->tag = tag;
  AddSphereVolume(*root, kBonusVolumeRadius, /*trigger=*/true);
  AddAura(root, color);
  GameObject* model = w.CreateTemplate("Model", root);
  model->SetLocalScale(glm::vec3(kBonusMeshScale));
  AddMesh(model, mesh, color, shader);
  auto* anim = model->AddComponent<Animator>();
  anim->states = {PickupTurn()};
  anim->defaultState = "Turn";
  anim->cosmetic = true;
  AddKnockOffEffect(w, root, color);
  return root;
}

// The laser pickup, which is also the gun: see the layout in the header.
GameObject* LaserPickup(World& w) {
  GameObject* root = w.CreateTemplate("LaserBonus");
  root->tag = tags::kLaser;
  AddSphereVolume(*root, kBonusVolumeRadius, /*trigger=*/true);
  AddAura(root, kLaserRed);

  GameObject* gun = w.CreateTemplate("Gun", root);
  gun->SetLocalScale(glm::vec3(kBonusMeshScale));
  GameObject* mount = w.CreateTemplate("Mount", gun);
  GameObject* head = w.CreateTemplate("Head", mount);
  auto* turn = head->AddComponent<Animator>();
  turn->states = {PickupTurn()};
  turn->defaultState = "Turn";
  turn->cosmetic = true;
  GameObject* idle = w.CreateTemplate("Idle", head);
  AddMesh(idle, "laser", kLaserRed, "enamel");
  GameObject* ready = w.CreateTemplate("Ready", head);
  ready->SetActive(false);
  AddMesh(ready, "laser", glm::vec4(1.f, 0.18f, 0.28f, 1.f), "emissive");
  GameObject* charge = w.CreateTemplate("Charge", ready);
  auto* chargeFx = charge->AddComponent<ParticleSystem>();
  chargeFx->rateOverTime = 25.f;
  chargeFx->startLifetime = ParticleRange(0.15f, 0.3f);
  chargeFx->startSpeed = ParticleRange(0.2f, 0.5f);
  chargeFx->startSize = ParticleRange(0.1f, 0.2f);
  chargeFx->startColor = glm::vec4(1.f, 0.5f, 0.5f, 0.8f);
  chargeFx->endAlpha = 0.f;
  chargeFx->simulateInWorldSpace = false;

  AddKnockOffEffect(w, root, kLaserRed);

  // The firing part: the beam starts at its position and rises straight up.
  GameObject* fire = w.CreateTemplate("Fire", root);
  fire->SetActive(false);
  auto* line = fire->AddComponent<LineRenderer>();
  line->width = kBeamWidth;
  line->color = glm::vec4(1.f, 0.25f, 0.3f, 0.9f);
  line->material = MakeMaterial("laserBeam", line->color, "additive");
  fire->AddComponent<Laser>();
  GameObject* muzzle = w.CreateTemplate("Muzzle", fire);
  auto* muzzleGlow = muzzle->AddComponent<SpriteRenderer>();
  muzzleGlow->sprite = "glow";
  muzzleGlow->color = glm::vec4(1.f, 0.4f, 0.4f, 0.9f);
  muzzleGlow->size = glm::vec2(0.14f);

  // The glow where the beam meets something.
  GameObject* light = w.CreateTemplate("LightOnBall", root);
  light->SetActive(false);
  auto* glow = light->AddComponent<SpriteRenderer>();
  glow->sprite = "glow";
  glow->color = glm::vec4(1.f, 0.5f, 0.4f, 0.9f);
  glow->size = glm::vec2(0.3f);
  auto* sparks = light->AddComponent<ParticleSystem>();
  sparks->rateOverTime = 40.f;
  sparks->startLifetime = ParticleRange(0.1f, 0.25f);
  sparks->startSpeed = ParticleRange(0.5f, 1.2f);
  sparks->startSize = ParticleRange(0.015f, 0.03f);
  sparks->startColor = glm::vec4(1.f, 0.7f, 0.5f, 1.f);
  sparks->endAlpha = 0.f;

  auto* script = root->AddComponent<LaserScript>();
  script->idle = idle;
  script->ready = ready;
  script->fire = fire;
  script->lightOnBall = light;
  return root;
}

GameObject* Throwable(World& w, const std::string& name, std::string_view tag, const std::string& mesh,
                      const glm::vec4& color, const std::string& shader, const glm::vec4& trail) {
  GameObject* root = w.CreateTemplate(name);
  root->tag = tag;
  root->AddComponent<ThrownJewelScript>();
  AddKinematicBody(*root);
  AddSphereVolume(*root, kThrownVolumeRadius, /*trigger=*/false);
  GameObject* model = w.CreateTemplate("Model", root);
  model->SetLocalScale(glm::vec3(kSpecialMeshScale));
  AddMesh(model, mesh, color, shader);
  auto* anim = model->AddComponent<Animator>();
  anim->states = {State("Walk", {AnimCurve::Sway(glm::vec3(0.f, 0.f, 10.f), 1.6f),
                                 AnimCurve::Bob(glm::vec3(0.f, 0.01f, 0.f), 3.2f)}),
                  State("Running", {AnimCurve::Spin(glm::vec3(0.f, 1.f, 0.f), 900.f)})};
  anim->cosmetic = true;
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

GameObject* Ring(World& w) {
  GameObject* ring = w.CreateTemplate("Ring");
  ring->tag = tags::kRing;
  ring->AddComponent<RingScript>();
  AddBoxVolume(*ring, kRingVolumeSize, /*trigger=*/true);
  auto* anim = ring->AddComponent<Animator>();
  anim->states = {State("RingTurn", {AnimCurve::Spin(glm::vec3(0.f, 1.f, 0.f), 60.f, "Mesh"),
                                     AnimCurve::Sway(glm::vec3(4.f, 0.f, 4.f), 0.5f, "Mesh")})};
  anim->defaultState = "RingTurn";
  anim->cosmetic = true;  // the volume stays on the ring; only its mesh turns
  GameObject* mesh = w.CreateTemplate("Mesh", ring);
  mesh->SetLocalScale(glm::vec3(kRingMeshScale, kRingMeshScale * 0.6f, kRingMeshScale));
  AddMesh(mesh, "ring", glm::vec4(0.95f, 0.8f, 0.3f, 1.f), "metal");
  return ring;
}

GameObject* Destroyer(World& w) {
  GameObject* destroyer = w.CreateTemplate("Destroyer");
  destroyer->AddComponent<DestroyerScript>();
  AddBoxVolume(*destroyer, kDestroyerVolumeSize, /*trigger=*/true);
  return destroyer;
}

// Upright frame (x along the hinge, y up, z the front) to the chest's rolled
// frame, where up is -x, the front is +y and the hinge runs along z.
glm::quat UprightInChest() {
  const glm::mat3 m(glm::vec3(0.f, 0.f, -1.f), glm::vec3(-1.f, 0.f, 0.f), glm::vec3(0.f, 1.f, 0.f));
  return glm::quat_cast(m);
}

GameObject* Chest(World& w) {
  const glm::quat upright = UprightInChest();
  const float s = kChestMeshScale;
  GameObject* chest = w.CreateTemplate("Chest");
  chest->tag = tags::kChest;
  AddSphereVolume(*chest, kChestVolumeRadius, /*trigger=*/true);
  auto* anim = chest->AddComponent<Animator>();
  anim->states = {
      State("ChestAnimation", {ScaleKeys({{0.f, glm::vec3(0.f)}, {0.35f, glm::vec3(1.15f)}, {0.5f, glm::vec3(1.f)}})},
            0.5f, false),
      State("ChestScaleAnimation",
            {ScaleKeys({{0.f, glm::vec3(1.f)}, {0.12f, glm::vec3(1.25f, 1.2f, 1.25f)}, {0.3f, glm::vec3(1.f)}})}, 0.3f,
            false)};

  GameObject* body = w.CreateTemplate("Body", chest);  // child 0
  body->SetLocalRotation(upright);
  body->SetLocalScale(glm::vec3(s));
  AddMesh(body, "chest", glm::vec4(0.62f, 0.38f, 0.18f, 1.f));

  // Child 1, the door: its origin is the hinge on the body's back top edge.
  GameObject* door = w.CreateTemplate("Door", chest);
  door->SetLocalPosition(upright * (glm::vec3(0.f, 0.05f, -0.35f) * s));
  GameObject* lid = w.CreateTemplate("Lid", door);
  lid->SetLocalRotation(upright);
  lid->SetLocalScale(glm::vec3(s));
  AddMesh(lid, "chest_lid", glm::vec4(0.7f, 0.45f, 0.2f, 1.f));

  // Child 2, the key inside: hidden (scale 0) until it rises out turning.
  GameObject* inner = w.CreateTemplate("Key", chest);
  inner->SetLocalScale(glm::vec3(0.f));
  auto* keyAnim = inner->AddComponent<Animator>();
  const glm::vec3 up = upright * glm::vec3(0.f, 1.f, 0.f);
  keyAnim->states = {State("KeyAnimation",
                           {ScaleKeys({{0.f, glm::vec3(0.f)}, {0.5f, glm::vec3(kKeyMeshScale)}}),
                            AnimCurve::Keyed(AnimChannel::Position, {{0.f, glm::vec3(0.f)}, {0.6f, up * 0.45f}}),
                            AnimCurve::Spin(up, 360.f)},
                           0.6f, false)};
  keyAnim->cosmetic = true;
  GameObject* keyMesh = w.CreateTemplate("Mesh", inner);
  keyMesh->SetLocalRotation(upright * EulerToQuat(glm::vec3(0.f, 0.f, 90.f)));
  AddMesh(keyMesh, "key", kGold, "metal");
  GameObject* shine = w.CreateTemplate("Shine", inner);
  auto* shineSprite = shine->AddComponent<SpriteRenderer>();
  shineSprite->sprite = "glow";
  shineSprite->color = glm::vec4(1.f, 0.9f, 0.5f, 0.7f);
  shineSprite->size = glm::vec2(1.6f);

  // Child 3, the coins a knock sheds.
  GameObject* coins = w.CreateTemplate("Coins", chest);
  coins->SetLocalPosition(upright * (glm::vec3(0.f, 0.1f, 0.f) * s));
  auto* coinFx = AddBurst(coins, kGold, 15, 2.2f, 0.06f);
  coinFx->playOnAwake = false;
  coinFx->gravityModifier = 0.6f;
  coinFx->shape = ParticleShape::Cone;
  coinFx->angle = 30.f;
  return chest;
}

GameObject* FlyingKey(World& w) {
  GameObject* key = w.CreateTemplate("FlyingKey");
  key->tag = tags::kKey;
  AddCapsuleVolume(*key, kFlyingKeyVolumeRadius, kFlyingKeyVolumeHeight, /*trigger=*/true);
  GameObject* mesh = w.CreateTemplate("Mesh", key);
  mesh->SetLocalEulerAngles(glm::vec3(0.f, 0.f, 90.f));  // the key's shaft along the volume's axis
  AddMesh(mesh, "key", kGold, "metal");
  GameObject* shine = w.CreateTemplate("Shine", key);
  auto* sprite = shine->AddComponent<SpriteRenderer>();
  sprite->sprite = "glow";
  sprite->color = glm::vec4(1.f, 0.9f, 0.5f, 0.6f);
  sprite->size = glm::vec2(0.9f);
  auto* anim = key->AddComponent<Animator>();
  anim->states = {State("KeyFloat", {AnimCurve::Bob(glm::vec3(0.f, 0.08f, 0.f), 0.6f, "Mesh")})};
  anim->defaultState = "KeyFloat";
  anim->cosmetic = true;  // only the mesh bobs; the volume flies with the key
  return key;
}

}  // namespace

BonusTemplates BuildBonusTemplates(World& w) {
  BonusTemplates out;
  out.bonuses = {
      LaserPickup(w),
      Pickup(w, "PauseBonus", tags::kPauseBall, "pause", glm::vec4(0.2f, 0.8f, 1.f, 1.f), "enamel"),
      Pickup(w, "TransparentBonus", tags::kTransparent, "transparent", glm::vec4(0.85f, 0.95f, 1.f, 0.6f),
             "transparent"),
      Pickup(w, "PointerBonus", tags::kPointer, "pointer", glm::vec4(1.f, 0.3f, 0.8f, 1.f), "enamel"),
      Pickup(w, "BombBonus", tags::kBomb, "bomb", glm::vec4(0.16f, 0.16f, 0.2f, 1.f), "metal"),
  };
  out.fireball = Throwable(w, "Fireball", tags::kFireball, "fireball", glm::vec4(1.f, 0.45f, 0.1f, 1.f), "emissive",
                           glm::vec4(1.f, 0.6f, 0.1f, 0.9f));
  out.transparent = Throwable(w, "TransparentBall", tags::kTransparent, "transparent",
                              glm::vec4(0.85f, 0.95f, 1.f, 0.45f), "transparent", glm::vec4(0.9f, 0.97f, 1.f, 0.6f));
  out.ring = Ring(w);
  out.destroyer = Destroyer(w);
  out.chest = Chest(w);
  out.flyingKey = FlyingKey(w);
  return out;
}

GameObject* BuildImpactEffect(World& w) {
  GameObject* impact = w.CreateObject("Impact");
  auto* fx = impact->AddComponent<ParticleSystem>();
  fx->loop = false;
  fx->playOnAwake = false;
  fx->duration = 0.5f;
  fx->startLifetime = ParticleRange(0.2f, 0.4f);
  fx->startSpeed = ParticleRange(0.8f, 1.6f);
  fx->startSize = ParticleRange(0.02f, 0.05f);
  fx->startColor = glm::vec4(1.f, 0.95f, 0.75f, 1.f);
  fx->endAlpha = 0.f;
  fx->endSizeScale = 0.3f;
  fx->shape = ParticleShape::Sphere;
  fx->radius = 0.03f;
  fx->bursts = {ParticleBurst{0.f, 12}};
  impact->SetActive(false);
  return impact;
}

AimSprites BuildAimSprites(World& w, GameObject* node, glm::vec3 yawFramePosition, float size) {
  // The node is pitched; the sprites stand in its yaw-only frame, facing the axis.
  const glm::quat unpitch = node ? glm::inverse(node->LocalRotation()) : glm::quat(1.f, 0.f, 0.f, 0.f);
  auto make = [&](const std::string& name, bool active) {
    GameObject* p = w.CreateObject(name, node);
    p->SetLocalPosition(unpitch * yawFramePosition);
    p->SetLocalRotation(unpitch);
    auto* sprite = p->AddComponent<SpriteRenderer>();
    sprite->sprite = "aim";
    sprite->size = glm::vec2(size);
    sprite->color = glm::vec4(1.f, 1.f, 1.f, 0.f);
    p->SetActive(active);
    return p;
  };
  AimSprites out;
  out.defaultPointer = make("DefaultPointer", true);
  out.pointerObject = make("ColorPointer", false);
  return out;
}

}  // namespace gs
