// Chain insertion and removal. The entry at chain index k stands in helix slot
// k and its object is named k; every operation here keeps that true.
//
// A gap closes by gliding (0.2 s) while an insertion shifts at once. The
// glides are kept by object so that an insertion, a knock-off or a further
// gap closing ends the glide of an object it moves: a glide left running
// would land the object in the slot of its old index.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/rules/chain_rules.h"
#include "game/rules/jewel_layout.h"
#include "game/rules/tags.h"
#include "game/spawn/chain_index.h"
#include "game/spawn/spawn_script.h"
#include "game/tween/lerp_functions.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

namespace {

// The colour as the usual engines print it: "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string ColorText(const glm::vec4& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace

void SpawnScript::AddJewelToList(const std::string& name, GameObject* addingJewel) {
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  if (!controller || !addingJewel) return;
  // A name that is not a chain index (a stray object that carries the "Ball"
  // tag) is ignored: the thrown jewel flies on.
  const std::optional<int> struck = ParseChainIndex(name);
  if (!struck) return;
  auto& chain = controller->ballsList;
  World& w = world();

  GameObject* newJewel = w.Instantiate(*addingJewel);
  newJewel->tag = tags::kBall;

  int k = ActiveColourModel(*addingJewel);
  if (k >= 0 && k < colorCount)
    DebugLog("Номер цвета вставляемого шара по палитре: " + std::to_string(k + 1));
  else
    k = 0;
  if (k < static_cast<int>(colorStatistics.size())) colorStatistics[static_cast<size_t>(k)] += 1;

  RemoveBody(*newJewel);
  SetColliderEnabled(*newJewel, true, /*trigger=*/true);

  MaterialPropertyBlock thrownBlock;
  if (GameObject* model = addingJewel->GetChild(k))
    if (GameObject* skin = model->GetChild(0))
      if (auto* renderer = skin->GetComponent<MeshRenderer>()) renderer->GetPropertyBlock(thrownBlock);
  GameObject* newModel = newJewel->GetChild(k);
  if (newModel)
    if (auto* anim = newModel->GetComponent<Animator>()) anim->Play("Goalkeeper Idle");
  const glm::vec4 color = thrownBlock.GetColor(MeshRenderer::kColor);
  w.Destroy(addingJewel);
  DebugLog("Получаем цвет вставляемого шара: " + ColorText(color) +
           ". Должен совпадать с цветом из палитры под номером " + std::to_string(k + 1));
  if (newModel) PaintColourModel(*newModel, color);

  GameObject* levelParent = !chain.empty() && chain.front().ball ? chain.front().ball->Parent() : parentTransform.get();
  newJewel->SetParent(levelParent, true);

  // An index past the chain's end (a struck object that has already left the
  // chain) joins at the end, so names and slots stay equal to indices.
  const int size = static_cast<int>(chain.size());
  const int m = *struck < size ? *struck : size;
  EnsureSlots(size);  // the shift below moves the last entry to slot `size`
  for (int l = m; l < size; ++l) {
    GameObject* obj = chain[static_cast<size_t>(l)].ball.get();
    if (!obj) continue;
    StopGlide(*obj);
    obj->name = std::to_string(l + 1);
    obj->SetLocalPosition(deltaPos[static_cast<size_t>(l + 1)]);
    obj->SetLocalEulerAngles(deltaRot[static_cast<size_t>(l + 1)]);
  }
  newJewel->SetLocalPosition(deltaPos[static_cast<size_t>(m)]);
  newJewel->SetLocalEulerAngles(deltaRot[static_cast<size_t>(m)]);
  newJewel->name = std::to_string(m);
  chain.insert(chain.begin() + m, ControllerScript::BallsStruct(newJewel, k));

  controller->CheckMatchingOfNewBall(m);
  FlyingKeyTest();
}

void SpawnScript::AddComboBonus(int i) {
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  if (!controller || bonusesPrefabs.empty() || i < 0) return;
  World& w = world();
  // One of the four kinds (laser, pause, the level's fourth kind, pointer),
  // whatever the level's number of bonus kinds.
  const int kinds = std::min(kComboBonusKinds, static_cast<int>(bonusesPrefabs.size()));
  const int u = w.GameRandom().Range(0, kinds);
  const ObjectRef& prefab = BonusTemplate(u);
  if (!prefab) return;
  GameObject* bonus = w.Instantiate(*prefab, parentTransform.get());
  bonus->name = std::to_string(i);
  angle = SlotAngle(i);
  bonus->SetLocalEulerAngles(chain_rules::BonusRotation(i, countJewelInCoil));
  bonus->SetLocalScale(glm::vec3(columnRadius));
  if (ballCount == 0) ballCount = 1;
  // In its own slot, where the next shift or gap closing would put it. A
  // height worked out from ballCount would drift from the slot once a head
  // removal has lowered ballCount to the chain's length: far below the
  // helix, down by the launcher.
  EnsureSlots(i);
  const glm::vec3 slot = deltaPos[static_cast<size_t>(i)];
  dx = slot.x;
  dy = slot.y;
  dz = slot.z;
  bonus->SetLocalPosition(slot);
  controller->ballsList.emplace_back(bonus, -1);
}

void SpawnScript::RemoveFromList(int n, bool dissapear) {
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  if (!controller) return;
  auto& chain = controller->ballsList;
  if (n < 0 || n >= static_cast<int>(chain.size())) return;
  World& w = world();
  const ControllerScript::BallsStruct entry = chain[static_cast<size_t>(n)];
  GameObject* g = entry.ball.get();
  // Bonus objects carry no count. A coloured jewel always gives its count
  // back, whichever way it leaves, so the statistics keep matching the chain.
  if (entry.activeNum >= 0 && entry.activeNum < static_cast<int>(colorStatistics.size()))
    colorStatistics[static_cast<size_t>(entry.activeNum)] -= 1;
  if (dissapear) {
    if (g) w.Destroy(g);
  } else if (g) {
    if (entry.activeNum < 0) {
      if (GameObject* second = g->GetChild(1)) {
        second->SetActive(true);
        second->SetParent(nullptr, true);
        second->SetPosition(g->Position());
        w.Destroy(second, 2.f);
      }
    }
    StopGlide(*g);
    AddFreeBody(*g);
    SetColliderEnabled(*g, false);
    const glm::vec3 p = g->Position();
    const glm::vec3 c = column ? column->Position() : glm::vec3(0.f);
    const int e1 = w.GameRandom().Range(50, 200);
    const int e2 = w.GameRandom().Range(50, 200);
    AddForce(*g, glm::vec3((p.x - c.x) * static_cast<float>(e1), 0.f, (p.z - c.z) * static_cast<float>(e2)));
    w.Destroy(g, 2.f);
  }
  chain.erase(chain.begin() + n);
  CloseGap(n);
}

void SpawnScript::CloseGap(int n) {
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  auto& chain = controller->ballsList;
  EnsureSlots(static_cast<int>(chain.size()));
  std::erase_if(glides_, [](const auto& glide) { return !glide.second.Running(); });
  for (int k = n; k < static_cast<int>(chain.size()); ++k) {
    GameObject* obj = chain[static_cast<size_t>(k)].ball.get();
    if (!obj) continue;
    obj->name = std::to_string(k);
    StopGlide(*obj);
    glides_[obj] = StartCoroutine(LerpFunctions::Move_Routine(obj, deltaPos[static_cast<size_t>(k)], 0.2f));
    obj->SetLocalEulerAngles(deltaRot[static_cast<size_t>(k)]);
  }
}

const ObjectRef& SpawnScript::BonusTemplate(int kind) const {
  static const ObjectRef kNone;
  const int entry = kind == kFourthKind && fourthBonus >= 0 ? fourthBonus : kind;
  return entry >= 0 && entry < static_cast<int>(bonusesPrefabs.size()) ? bonusesPrefabs[static_cast<size_t>(entry)]
                                                                       : kNone;
}

void SpawnScript::StopGlide(const GameObject& obj) {
  const auto it = glides_.find(&obj);
  if (it == glides_.end()) return;
  StopCoroutine(it->second);
  glides_.erase(it);
}

}  // namespace gs
