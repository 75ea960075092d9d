// The beam passes through the player's own rig: the camera's node carries the
// gun, the queued balls and the camera's contact volume, and the beam starts
// among them. A ray that meets one of those (or anything tagged "MainCamera")
// goes on from just inside it, since a volume that holds a ray's origin is not
// reported, until it meets something else in the scene.
//
// A numbered object the beam meets is destroyed only if it is the chain's
// entry of that number (see chain_index.h).
#include "game/actors/laser.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "game/level/controller_script.h"
#include "game/rules/tags.h"
#include "game/spawn/chain_index.h"
#include "game/spawn/spawn_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"

namespace gs {

namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
constexpr float kMissLength = 10.f;
constexpr float kStepInside = 1e-3f;
constexpr int kMaxPassThrough = 8;

bool IsUnder(const GameObject* obj, const GameObject* ancestor) {
  for (const GameObject* p = obj; p; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

bool ParseBeamTargetName(std::string_view name, int& out) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && space(name.front())) name.remove_prefix(1);
  while (!name.empty() && space(name.back())) name.remove_suffix(1);
  bool negative = false;
  if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
    negative = name.front() == '-';
    name.remove_prefix(1);
  }
  if (name.empty()) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  // Digits only from here: read the magnitude wide, then check the range.
  int64_t value = 0;
  for (char c : name) {
    value = value * 10 + (c - '0');
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

void Laser::Start() {
  lr = gameObject().GetComponent<LineRenderer>();
  timeToDestroy = kEffectInterval;
}

void Laser::LateUpdate() {
  GameObject& self = gameObject();
  World& w = world();
  const glm::vec3 p = self.Position();
  if (lr) lr->SetPosition(0, p);

  const PhysicsWorld& physics = w.System<PhysicsWorld>();
  const GameObject* rig = self.Parent();
  std::optional<RaycastHit> hit = physics.Raycast(p, kUp);
  for (int i = 0; i < kMaxPassThrough && hit && hit->object &&
                  (hit->object->tag == tags::kMainCamera || (rig && IsUnder(hit->object, rig)));
       ++i)
    hit = physics.Raycast(hit->point + kUp * kStepInside, kUp);
  if (hit && hit->object && (hit->object->tag == tags::kMainCamera || (rig && IsUnder(hit->object, rig)))) hit.reset();

  if (!hit || !hit->object) {
    if (lr) lr->SetPosition(1, p + kUp * kMissLength);
    return;
  }
  const glm::vec3 point = hit->point;
  if (lr) lr->SetPosition(1, point);
  timeToDestroy -= w.DeltaTime();
  if (timeToDestroy < 0.f) {
    timeToDestroy = kEffectInterval;
    GameObject& target = *hit->object;
    int n = 0;
    if (target.tag == tags::kChest) {
      const glm::vec3 chestPos = target.Position();
      if (SpawnScript::Instance) SpawnScript::Instance->OpenChest();
      if (ControllerScript::Instance) ControllerScript::Instance->ShowImpact(chestPos);
    } else if (ControllerScript* control = ControllerScript::Instance;
               control && ParseBeamTargetName(target.name, n) && StandsInChainAt(control->ballsList, target, n)) {
      control->LaserDestroyBall(n);
    }
  }
  if (ControllerScript::Instance) ControllerScript::Instance->SetLaserParticleOnTheBall(point);
}

}  // namespace gs
