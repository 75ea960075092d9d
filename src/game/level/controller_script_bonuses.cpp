// Special balls and bonuses: the fireball's and the transparent ball's
// stretches, the bomb, the impact effect that marks every strike, and the
// laser, pause and pointer bonuses.
//
// Choices made here:
// - The bomb knocks loose only what belongs to the play: the chain's objects,
//   the rings, the other thrown balls in flight and the bomb itself (the ball
//   that set it off flies on). The column, the camera's rig (its contact
//   volume, the queued balls), the destroyer volume, the chest and the key
//   are spared: knocking the camera's volume loose would end the game in a
//   fall. A chain object it knocks loose leaves the chain as a knocked-off
//   object does (its colour count lowered, the entries below close the gap,
//   gone 2 s later); then the reference height is refreshed (an emptied
//   chain starts the chest phase) and the progress bar updated.
// - A laser pickup while a gun is still firing takes the old gun down at once,
//   so no gun is left firing with no end scheduled for it. The queued balls
//   sink once and rise once however many pickups and ends come: the first
//   end ends the laser, and a later end finds them at their spots and leaves
//   them there (raising them again would lift them into the helix).
// - A laser that ends after the level is over (the control panel no longer in
//   its laser state) leaves the control panel alone, so the tap that skips
//   the finish still works, and leaves the aim sprite hidden; its beam still
//   goes off and its gun away.
// - Game over switches the beam off at once, so it destroys nothing and
//   knocks on no chest after the level is lost (the gun still goes away when
//   its time is over). After game over no pickup gives its bonus: a ball
//   still in flight that strikes a laser, pause, pointer or transparent
//   pickup knocks it from the chain and that is all (a pointer bonus begun
//   then would show its aim sprite for good, its end retrying forever).
// - The laser's destroy call with an index outside the chain changes nothing.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/actors/laser_script.h"
#include "game/actors/thrown_jewel_script.h"
#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/rules/chain_rules.h"
#include "game/rules/tags.h"
#include "game/spawn/chain_index.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/colour_marks_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

const glm::vec3 kGunPosition{0.f, -0.628f, 1.89f};
const glm::vec3 kGunTilt{-90.f, 0.f, 0.f};

SpriteRenderer* Sprite(const ObjectRef& obj) { return obj ? obj->GetComponent<SpriteRenderer>() : nullptr; }

bool IsThrowable(const GameObject& obj) {
  return obj.GetComponent<ThrownJewelScript>() != nullptr && tags::IsThrowable(obj.tag);
}

// Loose from the column: falls on its own, touches nothing, gone in 2 s.
void KnockLoose(GameObject& obj) {
  obj.SetParent(nullptr, true);
  AddFreeBody(obj);
  AddForce(obj, glm::vec3(0.f));
  AddTorque(obj, glm::vec3(0.f));
  SetColliderEnabled(obj, false);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fireball and transparent ball

void ControllerScript::CheckMatchFireball(const std::string& s) {
  const std::optional<int> index = ParseChainIndex(s);
  if (index) {
    const int a = *index;
    DebugLog("Фаербол попал в " + std::to_string(a));
    if (const auto stretch = chain_rules::FireballStretch(static_cast<int>(ballsList.size()), a)) {
      // The top entry goes alone, and no stretch is named.
      if (a > 0)
        DebugLog("Фаербол удаляет шары с " + std::to_string(stretch->start) + " до " + std::to_string(stretch->finish));
      DeleteLineOfBalls(stretch->start, stretch->finish);
    }
  }
  comboCounter = chain_rules::ComboAfter(comboCounter, maxComboCounter, chain_rules::ComboStep::kBreak).count;
}

void ControllerScript::CheckMatchTransparentBall(const std::string& s) {
  const std::optional<int> index = ParseChainIndex(s);
  if (index) {
    const int a = *index;
    DebugLog("Прозрачный попал в " + std::to_string(a));
    if (const auto stretch = chain_rules::TransparentStretch(static_cast<int>(ballsList.size()), a)) {
      DebugLog("Прозрачный удаляет шары с " + std::to_string(stretch->start) + " до " +
               std::to_string(stretch->finish));
      DeleteLineOfBalls(stretch->start, stretch->finish);
    }
  }
  comboCounter = chain_rules::ComboAfter(comboCounter, maxComboCounter, chain_rules::ComboStep::kBreak).count;
}

void ControllerScript::HitTransparent() {
  if (gameOver_) return;
  DebugLog("Спавн прозрачного");
  countOfTransparentBall = 2;
  isSpawnTransparentBall = true;
}

// ---------------------------------------------------------------------------
// Bomb

void ControllerScript::BlowBomb(glm::vec3 pos, const GameObject* thrower) {
  World& w = world();
  std::vector<Collider*> found;
  w.System<PhysicsWorld>().OverlapSphere(pos, chain_rules::kBombRadius, found);

  // Sort what was found: chain entries by index, the rest in the order found.
  std::set<int, std::greater<int>> chainHits;
  std::vector<GameObject*> loose;
  for (Collider* c : found) {
    GameObject& obj = c->gameObject();
    if (&obj == thrower) continue;
    bool inChain = false;
    for (size_t i = 0; i < ballsList.size(); ++i)
      if (ballsList[i].ball == &obj) {
        chainHits.insert(static_cast<int>(i));
        inChain = true;
        break;
      }
    if (inChain) continue;
    bool isRing = false;
    if (spawn)
      for (const ObjectRef& ring : spawn->rings)
        if (ring == &obj) isRing = true;
    bool queued = false;
    for (const ObjectRef& ball : thrownBallsList)
      if (ball == &obj) queued = true;
    const bool thrown = !queued && IsThrowable(obj);
    if ((isRing || thrown) && std::find(loose.begin(), loose.end(), &obj) == loose.end()) loose.push_back(&obj);
  }

  for (GameObject* obj : loose) {
    if (spawn) std::erase_if(spawn->rings, [obj](const ObjectRef& r) { return r == obj; });
    // A ball in flight stops flying: its throw is a task on its own behaviour.
    if (auto* script = obj->GetComponent<ThrownJewelScript>()) script->StopAllCoroutines();
    KnockLoose(*obj);
    w.Destroy(obj, 2.f);
  }

  if (chainHits.empty() || !spawn) return;
  // From the bottom of the chain up (highest index first), so the indices
  // still to come keep their entries.
  for (int n : chainHits) {
    GameObject* obj = ballsList[static_cast<size_t>(n)].ball.get();
    spawn->RemoveFromList(n, false);
    if (obj) obj->SetParent(nullptr, true);
  }
  CheckCameraPosition();
  if (MenuUIScript::Instance)
    MenuUIScript::Instance->ChangeProgressBar(static_cast<int>(ballsList.size()), countOfBalls, false);
}

// ---------------------------------------------------------------------------
// Impact effect

void ControllerScript::ShowImpact(glm::vec3 pos) {
  if (!impact) return;
  impact->SetPosition(pos);
  impact->SetActive(true);
  if (auto* ps = impact->GetComponent<ParticleSystem>()) ps->Play();
  Invoke("HideImpact", 0.5f);
}

void ControllerScript::HideImpact() {
  if (!impact) return;
  if (auto* ps = impact->GetComponent<ParticleSystem>()) ps->Stop();
  impact->SetActive(false);
}

// ---------------------------------------------------------------------------
// Laser

void ControllerScript::HitLaser() {
  if (gameOver_) return;  // no beam after game over
  World& w = world();
  if (MenuUIScript::Instance) MenuUIScript::Instance->EnableLaserMode();
  if (!queueSunk_) {
    queueSunk_ = true;
    ReturnQueueToSpots(0.3f);
  }

  if (GameObject* old = laser.get()) {
    if (auto* script = old->GetComponent<LaserScript>())
      if (script->fire) w.Destroy(script->fire.get());
    w.Destroy(old);
  }
  if (!spawn) return;
  GameObject* gun = spawn->GetLaserObject();
  laser = gun;
  if (GameObject* a = gun->GetChild(0))
    if (GameObject* b = a->GetChild(0))
      if (GameObject* c = b->GetChild(0))
        if (auto* anim = c->GetComponent<Animator>()) anim->SetEnabled(false);
  // The gun is a copy of the pickup: its volume must not meet throws or the beam.
  SetColliderEnabled(*gun, false);

  GameObject* node =
      !thrownBallsList.empty() && thrownBallsList.front() ? thrownBallsList.front()->Parent() : cameraTransform.get();
  gun->SetParent(node, true);
  gun->SetLocalPosition(glm::vec3(0.f));
  gun->SetLocalEulerAngles(kGunTilt);
  StartCoroutine(LerpFunctions::Move_Routine(gun, kGunPosition, 0.5f));

  if (auto* script = gun->GetComponent<LaserScript>()) {
    if (script->idle) script->idle->SetActive(false);
    if (script->ready) script->ready->SetActive(true);
    script->SetupFire();
  }
  DebugLog("Включаем режим лазера");
  Invoke("DisableLaser", laserLifeTime);
  LaserFireOn();
  for (const ObjectRef* pointer : {&pointerObject, &defaultPointer})
    if (auto* sprite = Sprite(*pointer)) StartCoroutine(LerpFunctions::alphaToZeroSprite(sprite, 0.5f));
}

void ControllerScript::LaserFireOn() {
  if (GameObject* gun = laser.get())
    if (auto* script = gun->GetComponent<LaserScript>()) script->EnableFire();
}

void ControllerScript::LaserFireOff() {
  if (GameObject* gun = laser.get())
    if (auto* script = gun->GetComponent<LaserScript>()) {
      if (script->lightOnBall) script->lightOnBall->SetActive(false);
      script->DisableFire();
    }
  if (auto* sprite = Sprite(defaultPointer)) StartCoroutine(LerpFunctions::alphaToOneSprite(sprite, 0.5f));
}

void ControllerScript::DisableLaser() {
  MenuUIScript* ui = MenuUIScript::Instance;
  const bool levelOver = ui && ui->cps != ControlPanelState::Laser;
  if (!levelOver) {
    if (ui) ui->DisableLaserMode();
    LaserFireOff();
  } else {
    StopBeam();  // the aim sprite stays hidden over the end of the level
  }
  if (GameObject* gun = laser.get()) {
    StartCoroutine(LerpFunctions::Move_Routine(gun, glm::vec3(0.f), 0.06f));
    // The firing part stands beside the gun since its setup: it goes with it.
    if (auto* script = gun->GetComponent<LaserScript>())
      if (script->fire) world().Destroy(script->fire.get(), 0.2f);
    world().Destroy(gun, 0.2f);
  }
  if (!queueSunk_) return;
  queueSunk_ = false;
  ReturnQueueToSpots(0.1f);
}

void ControllerScript::StopBeam() {
  GameObject* gun = laser.get();
  auto* script = gun ? gun->GetComponent<LaserScript>() : nullptr;
  if (!script) return;
  if (script->lightOnBall) script->lightOnBall->SetActive(false);
  script->DisableFire();
}

void ControllerScript::SetLaserParticleOnTheBall(glm::vec3 pos) {
  GameObject* gun = laser.get();
  if (!gun) return;
  auto* script = gun->GetComponent<LaserScript>();
  if (!script || !script->lightOnBall) return;
  script->lightOnBall->SetActive(true);
  script->lightOnBall->SetPosition(pos);
}

void ControllerScript::LaserDestroyBall(int n) {
  if (n < 0 || n >= static_cast<int>(ballsList.size()) || !spawn) return;
  spawn->RemoveFromList(n, false);
  CheckCameraPosition();
}

// ---------------------------------------------------------------------------
// Pause and pointer

// Pause pickups overlap: only the first saves the climb speed, and the climb
// comes back when the last one's end falls due. (Saving the speed a running
// pause has already stopped would keep the climb at 0 for the rest of the
// level, which could then never be lost.)
void ControllerScript::HitPause() {
  if (gameOver_) return;
  if (rotationColumnAnimator) rotationColumnAnimator->SetEnabled(false);
  if (pauseBonusesRunning_++ == 0) memorySpeed = speed;
  speed = 0.f;
  Invoke("DisablePauseBonus", pauseBonusTime);
}

void ControllerScript::DisablePauseBonus() {
  if (!isGame) {
    Invoke("DisablePauseBonus", 0.3f);
    return;
  }
  if (--pauseBonusesRunning_ > 0) return;
  if (rotationColumnAnimator) rotationColumnAnimator->SetEnabled(true);
  speed = memorySpeed;
}

void ControllerScript::HitPointer() {
  if (gameOver_) return;
  if (auto* sprite = Sprite(pointerObject)) {
    glm::vec4 c(1.f, 1.f, 1.f, 0.f);
    sprite->mark = 0;
    if (!thrownBallsList.empty() && thrownBallsList.front())
      if (auto* ball = thrownBallsList.front()->GetComponent<ThrownJewelScript>()) {
        c = ball->myColor;
        sprite->mark = ColourMarksScript::MarkOf(ball->gameObject());
      }
    sprite->color = glm::vec4(c.r, c.g, c.b, 0.f);
    StartCoroutine(LerpFunctions::alphaToOneSprite(sprite, 0.1f));
  }
  if (pointerObject) pointerObject->SetActive(true);
  if (auto* sprite = Sprite(defaultPointer)) StartCoroutine(LerpFunctions::alphaToZeroSprite(sprite, 0.1f));
  Invoke("DisablePointerBonus", pointerBonusTime);
}

void ControllerScript::DisablePointerBonus() {
  if (!isGame) {
    Invoke("DisablePointerBonus", pointerBonusTime * 0.5f);
    return;
  }
  if (pointerObject) pointerObject->SetActive(false);
  if (auto* sprite = Sprite(defaultPointer)) StartCoroutine(LerpFunctions::alphaToOneSprite(sprite, 0.3f));
}

}  // namespace gs
