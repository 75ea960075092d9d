#include "game/actors/thrown_jewel_script.h"

#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/progress/pref_keys.h"
#include "game/progress/stored_money.h"
#include "game/rules/tags.h"
#include "game/spawn/chain_index.h"
#include "game/spawn/spawn_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"

namespace gs {

void ThrownJewelScript::OnTriggerEnter(GameObject& other) {
  if (isTriggered) return;
  if (other.tag == tags::kMainCamera) return;
  // A jewel standing in the chain carries this behaviour only as the copy of
  // a thrown jewel: it is struck, it does not strike. By the rows below, a
  // transparent ball touching it would read as a transparent pickup, and the
  // jewel would destroy itself while it still stands in the chain.
  if (gameObject().tag == tags::kBall) return;
  SpawnScript* spawn = SpawnScript::Instance;
  ControllerScript* control = ControllerScript::Instance;
  World& w = world();
  GameObject& self = gameObject();
  const std::string& own = self.tag;
  // A pickup gives its bonus only while it stands in the chain under its name:
  // one that has just left (struck by another ball in this frame) is passed.
  const std::optional<int> index = ParseChainIndex(other.name);
  const bool inChain = index && control && StandsInChainAt(control->ballsList, other, *index);
  auto pickUp = [&](bool dissapear, void (ControllerScript::*hit)()) {
    w.Destroy(&self);
    if (!inChain) return;
    ++w.System<PlayStats>().bonusesTaken;
    if (spawn) spawn->RemoveFromList(*index, dissapear);
    (control->*hit)();
    // A pickup that was the chain's last entry leaves nothing to clear: the
    // chest phase comes, as after the last run, or the level could never end.
    // Paused or not (a ball in flight when the player paused can take it);
    // the chest phase itself refuses a level that is already lost.
    if (control->ballsList.empty()) control->FinishChest();
  };

  if (other.tag == tags::kBall) {
    if (own == tags::kThrownBall) {
      if (spawn) spawn->AddJewelToList(other.name, &self);
    } else if (own == tags::kFireball) {
      w.Destroy(&self);
      if (control) control->CheckMatchFireball(other.name);
    } else if (own == tags::kTransparent) {
      w.Destroy(&self);
      if (control) control->CheckMatchTransparentBall(other.name);
    }
    if (control) control->ShowImpact(other.Position());
  } else if (other.tag == tags::kBomb) {
    // The ball that sets the bomb off keeps flying, handling no further
    // contact; the blast spares it.
    ++w.System<PlayStats>().bonusesTaken;
    if (control) control->BlowBomb(self.Position(), &self);
  } else if (other.tag == tags::kLaser) {
    pickUp(true, &ControllerScript::HitLaser);
  } else if (other.tag == tags::kPauseBall) {
    DebugLog("TRIGGER PAUSE");
    pickUp(false, &ControllerScript::HitPause);
  } else if (other.tag == tags::kPointer) {
    pickUp(true, &ControllerScript::HitPointer);
  } else if (other.tag == tags::kTransparent) {
    pickUp(true, &ControllerScript::HitTransparent);
  } else if (other.tag == tags::kChest) {
    w.Destroy(&self);
    if (spawn) spawn->OpenChest();
    if (control) control->ShowImpact(other.Position());
  }

  isTriggered = true;
  if (other.tag == tags::kKey) {
    isTriggered = false;
    // A ball still in flight after game over passes the key by: a lost level pays no coin.
    if (control && control->IsLevelLost()) return;
    if (spawn) spawn->GetKey();
    Prefs& prefs = w.System<Prefs>();
    AddMoney(prefs);
  }
}

}  // namespace gs
