// Special balls and bonuses. The impact effect that marks every strike is here.
// The fireball, transparent ball, bomb, laser, pause and pointer effects come
// with the bonus work: their entry points exist for the contact rules and the
// laser beam and, for now, change nothing.
#include "game/level/controller_script.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"

namespace gs {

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

void ControllerScript::CheckMatchFireball(const std::string& /*s*/) {}
void ControllerScript::CheckMatchTransparentBall(const std::string& /*s*/) {}
void ControllerScript::BlowBomb(glm::vec3 /*pos*/) {}
void ControllerScript::HitTransparent() {}

void ControllerScript::HitLaser() {}
void ControllerScript::LaserFireOn() {}
void ControllerScript::LaserFireOff() {}
void ControllerScript::DisableLaser() {}
void ControllerScript::SetLaserParticleOnTheBall(glm::vec3 /*pos*/) {}
void ControllerScript::LaserDestroyBall(int /*n*/) {}
void ControllerScript::HitPause() {}
void ControllerScript::DisablePauseBonus() {}
void ControllerScript::HitPointer() {}
void ControllerScript::DisablePointerBonus() {}

}  // namespace gs
