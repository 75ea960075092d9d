// The ball supply: free copies of the throwable templates. A jewel's colour is
// drawn from the chain itself, weighted by how many jewels of each colour stand
// in it, so a colour that has left the chain is no longer offered fresh.
#include "game/actors/thrown_jewel_script.h"
#include "game/level/controller_script.h"
#include "game/spawn/spawn_script.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

GameObject* SpawnScript::GetRandomBall() {
  World& w = world();
  GameObject* ball = w.Instantiate(*thrownJewelPrefab);
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  const size_t n = controller ? controller->ballsList.size() : 0;
  // With an empty chain there are no weights to draw from: the previous
  // colour stands and no draw is made.
  if (n > 0) randomNumber = PickColour(colorStatistics, colorCount, n, w.GameRandom().Range(0.f, 1.f), randomNumber);
  const glm::vec4 color = GetColor(randomNumber);
  if (GameObject* model = ball->GetChild(randomNumber)) {
    model->SetActive(true);
    if (auto* anim = model->GetComponent<Animator>()) anim->Play("Walk");
  }
  if (auto* script = ball->GetComponent<ThrownJewelScript>()) script->myColor = color;
  if (GameObject* model = ball->GetChild(randomNumber)) PaintColourModel(*model, color);
  ball->SetLocalScale(glm::vec3(columnRadius));
  return ball;
}

int SpawnScript::PickColour(const std::vector<int>& colorStatistics, int colorCount, size_t n, float r, int previous) {
  if (n == 0) return previous;
  float cum = 0.f;
  for (int c = 0; c < colorCount && c < static_cast<int>(colorStatistics.size()); ++c) {
    cum += static_cast<float>(colorStatistics[static_cast<size_t>(c)]) / static_cast<float>(n);
    if (r < cum) return c;
  }
  return previous;
}

GameObject* SpawnScript::GetFireball() {
  GameObject* ball = world().Instantiate(*fireballPrefab);
  if (auto* script = ball->GetComponent<ThrownJewelScript>()) script->myColor = glm::vec4(0.f, 0.f, 0.f, 1.f);
  return ball;
}

GameObject* SpawnScript::GetTransparentPrefab() {
  GameObject* ball = world().Instantiate(*transparentPrefab);
  if (auto* script = ball->GetComponent<ThrownJewelScript>()) script->myColor = glm::vec4(1.f);
  return ball;
}

GameObject* SpawnScript::GetLaserObject() { return world().Instantiate(*bonusesPrefabs.at(0)); }
GameObject* SpawnScript::GetPauseObject() { return world().Instantiate(*bonusesPrefabs.at(1)); }
GameObject* SpawnScript::GetPointerPrefab() { return world().Instantiate(*bonusesPrefabs.at(3)); }

}  // namespace gs
