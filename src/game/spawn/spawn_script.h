#pragma once
// The level builder: lays out the column, the helix of jewel slots and the
// starting chain; inserts thrown jewels into the chain and takes single objects
// out of it; hands out the balls to throw; and keeps the rings, the chest and
// the flying key.
//
// Sources by topic: spawn_script.cpp (helix slots, CreateLevel),
// spawn_script_chain.cpp (insertion and removal), spawn_script_supply.cpp (the
// ball supply), spawn_script_rings.cpp (rings and the flying key) and
// spawn_script_chest.cpp (the chest). The helix's geometry itself is in
// game/rules/chain_rules.h.
//
// The slot table holds three times the starting jewel count. A chain that grows
// past it (many misses in a row) gets further slots computed on the same helix
// instead of reading past the table's end (EnsureSlots).
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/render/material_property_block.h"

namespace gs {

class Animator;
class ControllerScript;
class MeshRenderer;
class ParticleSystem;

class SpawnScript : public Component<SpawnScript> {
 public:
  static SpawnScript* Instance;

  // Templates and scene data.
  ObjectRef columnPrefab;
  ObjectRef jewelPrefab;
  ObjectRef thrownJewelPrefab;
  ObjectRef destroyerPrefab;
  ObjectRef transparentPrefab;
  ObjectRef ringPrefab;
  std::vector<ObjectRef> rings;
  ObjectRef fireballPrefab;
  ObjectRef chestPrefab;
  std::vector<ObjectRef> bonusesPrefabs;  // 0 laser, 1 pause, 2 transparent, 3 pointer, 4 bomb
  // The bonus kinds a level draws from: 0 laser, 1 pause, 2 the fourth kind,
  // 3 pointer. The fourth kind is the entry of bonusesPrefabs named here
  // (the scene data picks it per level: bonus_templates.h, FourthBonusFor).
  static constexpr int kFourthKind = 2;
  int fourthBonus = kFourthKind;
  // The combo bonus is drawn from all four kinds, whatever the level's number of kinds.
  static constexpr int kComboBonusKinds = 4;
  int bonusBreaker = 0;
  int minDistanceBwBonuses = 0;
  ControllerScript* control = nullptr;
  ObjectRef parentTransform;  // the level parent
  std::vector<glm::vec4> jewelsColor;
  std::vector<glm::vec4> columnsColor;

  // Helix slots and level state.
  std::vector<glm::vec3> deltaPos;
  std::vector<glm::vec3> deltaRot;
  float columnHeight = 0.f;
  float realColumnHeight = 0.f;
  float columnRadius = 0.f;
  float dx = 0.f, dy = 0.f, dz = 0.f;
  int countJewelInCoil = 18;
  int ballCount = 0;
  int colorCount = 0;
  int randomNumber = 0;
  std::vector<int> colorStatistics;
  float angle = 0.f;
  MeshRenderer* _renderer = nullptr;
  MaterialPropertyBlock _propBlock;
  ObjectRef column;

  // Chest and flying key.
  static constexpr int kChestKnocks = 3;  // knocks that open the chest
  ObjectRef chest;
  ParticleSystem* coins = nullptr;
  ObjectRef chestDoor;
  Animator* chestAnimator = nullptr;
  int openChestCounter = 0;
  bool chestDestroyer = false;
  ObjectRef flyingKeyPrefab;
  ObjectRef key;
  bool isKeySpawned = false;
  int countOfThrowing = 0;

  void Awake() override;
  void OnDestroy() override;

  // Construction.
  void CreateLevel(int countOfBalls, int countOfColors, int countOfBonuses, float bonusChance, int ringsCount);
  glm::vec4 GetColor(int num) const;

  // Helix slot k, computed on the level's helix (valid for any k >= 0 once
  // CreateLevel has set the column height and the jewel count).
  float SlotAngle(int k) const;  // degrees
  glm::vec3 SlotPosition(int k) const;
  glm::vec3 SlotRotation(int k) const;
  // Extends deltaPos/deltaRot along the same helix so that slot k exists.
  void EnsureSlots(int k);

  // Chain insertion and removal.
  void AddJewelToList(const std::string& name, GameObject* addingJewel);
  void AddComboBonus(int i);
  void RemoveFromList(int n, bool dissapear);

  // Ball supply: free copies, placed by the caller.
  GameObject* GetRandomBall();
  // The colour a draw r in 0..1 picks: the first c with r < the cumulative
  // share of colours 0..c among the chain's n entries; `previous` when none
  // does (r in the bonus objects' share, r = 1, or an empty chain).
  static int PickColour(const std::vector<int>& colorStatistics, int colorCount, size_t n, float r, int previous);
  GameObject* GetFireball();
  GameObject* GetTransparentPrefab();
  GameObject* GetLaserObject();
  GameObject* GetPauseObject();
  GameObject* GetPointerPrefab();

  // Rings, chest and key.
  void CheckRings(float ballY);
  void SpawnChest();
  void SetChestDestroyer();
  bool ChestDestroyer() const { return chestDestroyer; }
  float GetChestY() const;
  void OpenChest();
  void ShowKey();
  void HideChest();
  void GetKey();
  void UpdateKeyScore();
  void FlyingKeyTest();

  std::span<const InvokeEntry> InvokeTable() const override;

 private:
  // Colours a colour model's first child through a fresh property override.
  void PaintColourModel(GameObject& colourModel, const glm::vec4& color);
  void CloseGap(int n);
  // The template of bonus kind `kind` (a draw from 0 to the number of kinds).
  const ObjectRef& BonusTemplate(int kind) const;
  // Ends the gap-closing glide of a chain object, if one runs: a later move of
  // the object (an insertion's shift, another gap closing, a fall) replaces
  // it instead of being undone when the glide lands.
  void StopGlide(const GameObject& obj);
  glm::vec3 ComputeSlotPosition(int k) const;

  int slotCount_ = 0;  // the starting jewel count the helix was laid out for
  std::unordered_map<const GameObject*, TaskHandle> glides_;
};

}  // namespace gs
