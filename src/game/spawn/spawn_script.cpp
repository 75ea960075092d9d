/*
 * Builds a level and holds the helix slot tables that the chain operations index. CreateLevel sets
 * the counts and column height first, because the slot geometry is derived from them, then walks
 * the slots once, drawing rings, bonuses and jewels and appending each chain object to the
 * controller's ballsList. The same walk fills deltaPos and deltaRot, which later insertions and
 * gap closings read and EnsureSlots extends. Colour counts gathered here become the weights for
 * the balls handed out to throw.
 */
#include "game/spawn/spawn_script.h"

#include <cmath>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/rules/chain_rules.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

SpawnScript* SpawnScript::Instance = nullptr;

// SpawnChest, OpenChest and GetKey pass these same strings to Invoke, so a renamed method needs
// its entry and its call changed together.
std::span<const InvokeEntry> SpawnScript::InvokeTable() const {
  static const InvokeEntry table[] = {
      Invokable<&SpawnScript::SetChestDestroyer>("SetChestDestroyer"),
      Invokable<&SpawnScript::ShowKey>("ShowKey"),
      Invokable<&SpawnScript::UpdateKeyScore>("UpdateKeyScore"),
  };
  return table;
}

void SpawnScript::Awake() {
  // The first builder to wake keeps the role; a later one only logs.
  if (Instance == nullptr) {
    Instance = this;
  } else {
    DebugLog("Warning: multiple " + DisplayText() + " in scene!");
  }
}

void SpawnScript::OnDestroy() {
  // The test keeps a duplicate's destruction from clearing the pointer to the builder still in
  // use.
  if (Instance == this) Instance = nullptr;
}

// An index outside the palette gives white, so an empty palette is usable.
glm::vec4 SpawnScript::GetColor(int num) const {
  if (num < 0 || num >= static_cast<int>(jewelsColor.size())) return glm::vec4(1.f);
  return jewelsColor[static_cast<size_t>(num)];
}

// ---------------------------------------------------------------------------
// Helix slots

float SpawnScript::SlotAngle(int k) const { return chain_rules::SlotAngle(k, countJewelInCoil); }

glm::vec3 SpawnScript::SlotRotation(int k) const { return chain_rules::SlotRotation(k, countJewelInCoil); }

glm::vec3 SpawnScript::SlotPosition(int k) const { return ComputeSlotPosition(k); }

// Until CreateLevel sets slotCount_, the count falls back to ballCount and then to 1, so the
// geometry never receives zero.
glm::vec3 SpawnScript::ComputeSlotPosition(int k) const {
  // The helix keeps the geometry of the starting count even after the chain's
  // length has replaced ballCount.
  const int count = slotCount_ > 0 ? slotCount_ : (ballCount > 0 ? ballCount : 1);
  return chain_rules::SlotPosition({columnHeight, columnRadius, count, countJewelInCoil}, k);
}

// Appends from the current end up to k, and does nothing if slot k exists. With 40 starting jewels
// the tables cover slots 0 to 119, so k = 120 adds one entry. Both tables must have equal length
// on entry, since deltaPos alone drives the loop. Growth can reallocate, so don't hold references
// into them across a call.
void SpawnScript::EnsureSlots(int k) {
  if (k < 0) return;
  deltaPos.reserve(static_cast<size_t>(k) + 1);
  deltaRot.reserve(static_cast<size_t>(k) + 1);
  while (static_cast<int>(deltaPos.size()) <= k) {
    const int slot = static_cast<int>(deltaPos.size());
    deltaPos.push_back(ComputeSlotPosition(slot));
    deltaRot.push_back(SlotRotation(slot));
  }
}

// ---------------------------------------------------------------------------
// Construction

void SpawnScript::PaintColourModel(GameObject& colourModel, const glm::vec4& color) {
  GameObject* skin = colourModel.GetChild(0);
  _renderer = skin ? skin->GetComponent<MeshRenderer>() : nullptr;
  if (!_renderer) return;
  // Starts from the renderer's own block, so nothing set for the previously painted model carries
  // over.
  _propBlock = MaterialPropertyBlock();
  _renderer->GetPropertyBlock(_propBlock);
  _propBlock.SetColor(MeshRenderer::kColor, color);
  _renderer->SetPropertyBlock(_propBlock);
}

// The controller's ballsList must be empty on entry: objects are appended and named by slot, and
// the chain code relies on name, index and slot being equal. Random draws share one generator, so
// adding or moving one shifts the results after it.
void SpawnScript::CreateLevel(int countOfBalls, int countOfColors, int countOfBonuses, float bonusChance,
                              int ringsCount) {
  World& w = world();
  Random& random = w.GameRandom();
  ControllerScript* controller = control ? control : ControllerScript::Instance;
  GameObject* parent = parentTransform.get();

  ballCount = countOfBalls;
  colorCount = countOfColors;
  openChestCounter = 0;
  rings.clear();
  rings.reserve(10);

  GameObject* col = w.Instantiate(*columnPrefab, parent);
  column = col;
  const int a = random.Range(0, static_cast<int>(columnsColor.size()));
  const glm::vec4 columnColor = columnsColor.empty() ? glm::vec4(1.f) : columnsColor[static_cast<size_t>(a)];
  _renderer = col->GetComponentInChildren<MeshRenderer>(true);
  if (_renderer) {
    _propBlock = MaterialPropertyBlock();
    _renderer->GetPropertyBlock(_propBlock);
    _propBlock.SetColor(MeshRenderer::kColor, columnColor);
    _renderer->SetPropertyBlock(_propBlock);
  }
  for (int c = 0; c < 3; ++c)
    if (GameObject* child = col->GetChild(c))
      if (auto* ps = child->GetComponent<ParticleSystem>()) ps->startColor = columnColor;
  if (MenuUIScript::Instance) MenuUIScript::Instance->SetColorOfProgressBar(columnColor);

  columnRadius = 1.f;
  columnHeight = chain_rules::ColumnHeight(ballCount);
  // The column stands 5 above the helix height and the destroyer 2 above that: a columnHeight of
  // 20 gives 25 and 27.
  realColumnHeight = columnHeight + 5.f;
  if (CameraScript::Instance) CameraScript::Instance->SetRadiusOfPosition(columnRadius);
  col->SetLocalScale(glm::vec3(columnRadius, realColumnHeight, columnRadius));
  col->SetLocalPosition(glm::vec3(0.f));

  GameObject* destroyer = w.Instantiate(*destroyerPrefab, parent);
  destroyer->SetLocalPosition(glm::vec3(0.f, realColumnHeight + 2.f, 0.f));

  const int slots = 3 * ballCount;
  // Must precede the loop, because ComputeSlotPosition prefers slotCount_ over ballCount.
  slotCount_ = ballCount;
  deltaPos.assign(static_cast<size_t>(slots > 0 ? slots : 0), glm::vec3(0.f));
  deltaRot.assign(deltaPos.size(), glm::vec3(0.f));
  colorStatistics.assign(static_cast<size_t>(colorCount > 0 ? colorCount : 0), 0);

  int ringsLeft = ringsCount;
  // Slots 0 to 29 count this down, so slot 30 is the first that can draw a ring. After a ring at
  // slot i, the next chance is at slot i + 26. Since each ring depends on a draw, ringsCount is a
  // maximum.
  int ringSpacing = 30;
  // Truncated: 45 balls give 40, so slots 40 to 44 get no bonus.
  const int bonusLimit = static_cast<int>(static_cast<float>(ballCount) * 0.9f);
  if (controller) controller->ballsList.reserve(static_cast<size_t>(ballCount));

  for (int i = 0; i < slots; ++i) {
    angle = SlotAngle(i);
    const glm::vec3 rot = SlotRotation(i);
    const glm::vec3 pos = ComputeSlotPosition(i);
    dx = pos.x;
    dy = pos.y;
    dz = pos.z;
    // Slots past the starting chain get table entries but no objects.
    if (i < ballCount) {
      if (ringsLeft > 0) {
        if (ringSpacing != 0) {
          --ringSpacing;
        } else if (random.Range(0, 8) == 1) {
          GameObject* ring = w.Instantiate(*ringPrefab, parent);
          ring->SetLocalPosition(glm::vec3(0.f, pos.y, 0.f));
          rings.push_back(ring);
          --ringsLeft;
          ringSpacing = 25;
        }
      }
      const float r = random.Range(0.f, 1.f);
      // The distance test is strict: with minDistanceBwBonuses at 3, four jewels must follow a
      // bonus before another can appear.
      if (r < bonusChance && bonusBreaker > minDistanceBwBonuses && i < bonusLimit) {
        bonusBreaker = 0;
        const int u = random.Range(0, countOfBonuses);
        GameObject* bonus = w.Instantiate(*BonusTemplate(u), parent);
        bonus->name = std::to_string(i);
        bonus->SetLocalEulerAngles(chain_rules::BonusRotation(i, countJewelInCoil));
        bonus->SetLocalScale(glm::vec3(columnRadius));
        bonus->SetLocalPosition(pos);
        // Colour -1 marks a bonus, which RemoveFromList leaves out of the colour counts.
        if (controller) controller->ballsList.emplace_back(bonus, -1);
      } else {
        ++bonusBreaker;
        GameObject* jewel = w.Instantiate(*jewelPrefab, parent);
        jewel->name = std::to_string(i);
        // One number indexes the jewel's child, the palette and the statistics, so the prefab's
        // colour models must come first, in palette order.
        const int c = random.Range(0, colorCount);
        // The last jewel's colour stays here as the fallback when GetRandomBall's draw picks none.
        randomNumber = c;
        colorStatistics[static_cast<size_t>(c)] += 1;
        if (GameObject* model = jewel->GetChild(c)) {
          model->SetActive(true);
          if (auto* anim = model->GetComponent<Animator>()) anim->Play("Goalkeeper Idle");
          PaintColourModel(*model, GetColor(c));
        }
        jewel->SetLocalScale(glm::vec3(columnRadius));
        jewel->SetLocalEulerAngles(rot);
        jewel->SetLocalPosition(pos);
        if (controller) controller->ballsList.emplace_back(jewel, c);
      }
    }
    deltaRot[static_cast<size_t>(i)] = rot;
    deltaPos[static_cast<size_t>(i)] = pos;
  }

  // Placement above used local coordinates, so moving the parent last lifts the whole level
  // together.
  if (parent) parent->SetPosition(glm::vec3(0.f, realColumnHeight, 0.f));
}

}  // namespace gs
