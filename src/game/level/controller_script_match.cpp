// Runs and their removal. A thrown jewel that joins the chain is checked for a
// run of three to eight of its colour; a run bursts, and everything below it
// falls off the column, so the chain then ends just above where the run stood.
//
// A removed stretch's bonus objects (only the fireball and the transparent
// ball take them along) lose their collision volume with the jewels: they
// stay in sight for their last second, and a throw or the beam that met one
// would read its old chain number and act on whatever stands there now.
#include <optional>
#include <string>

#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/level/play_stats.h"
#include "game/progress/level_choice.h"
#include "game/rules/chain_rules.h"
#include "game/rules/tags.h"
#include "game/spawn/spawn_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

namespace {

// A run of six or more may bring a bonus object 0.3 s later, four times in
// ten, from level 6 on.
constexpr int kBonusRun = 6;
constexpr int kBonusChanceInTen = 4;
constexpr int kFirstBonusLevel = 6;
constexpr float kBonusDelay = 0.3f;  // seconds

}  // namespace

void ControllerScript::CheckMatchingOfNewBall(int n) {
  const std::optional<chain_rules::Stretch> run = chain_rules::FindRun(
      static_cast<int>(ballsList.size()), n, [this](int i) { return ballsList[static_cast<size_t>(i)].activeNum; });
  if (!run) {
    PlayRandom(stackSound, 0.3f);
    for (size_t q = 0; q < 2 && q < thrownBallsList.size(); ++q)
      if (GameObject* ball = thrownBallsList[q].get())
        if (ball->tag == tags::kThrownBall) SetComboIndicator(*ball, false);
    comboCounter = chain_rules::ComboAfter(comboCounter, maxComboCounter, chain_rules::ComboStep::kBreak).count;
    return;
  }
  DeleteLineOfBalls(run->start, run->finish);
  PlayRandom(combo, 0.3f);
  const chain_rules::Combo next = chain_rules::ComboAfter(comboCounter, maxComboCounter, chain_rules::ComboStep::kRun);
  comboCounter = next.count;
  if (next.fireball) {
    isSpawnFireball = true;
    countOfFireball = 1;
  }
  if (run->Length() >= kBonusRun && world().GameRandom().Range(0, 10) < kBonusChanceInTen &&
      PlayedLevel(world()) >= kFirstBonusLevel)
    Invoke("SpawnBonus", kBonusDelay);
}

// The bonus of a long run comes 0.3 s after it. If that run emptied the
// chain, the chest phase has begun by then and the bonus would stand alone in
// an empty helix, far out of reach: it is not added; nor after game over,
// when nothing gives a bonus any more.
void ControllerScript::SpawnBonus() {
  if (chestPhase_ || gameOver_) return;
  if (spawn) spawn->AddComboBonus(static_cast<int>(ballsList.size()));
}

void ControllerScript::DeleteLineOfBalls(int start, int finish) {
  const int size = static_cast<int>(ballsList.size());
  if (start < 0 || start > finish || finish >= size) return;
  DebugLog("В списке имеется " + std::to_string(size) + " элементов");
  DebugLog("Удаляем элементы с " + std::to_string(start) + " до " + std::to_string(finish));
  ++world().System<PlayStats>().runsRemoved;
  if (spawn)
    if (GameObject* top = ballsList[static_cast<size_t>(start)].ball.get()) spawn->CheckRings(top->LocalPosition().y);

  World& w = world();
  for (int i = start; i <= finish; ++i) {
    const BallsStruct& e = ballsList[static_cast<size_t>(i)];
    GameObject* obj = e.ball.get();
    if (!obj) continue;
    w.Destroy(obj, 1.f);
    SetColliderEnabled(*obj, false);  // bonus objects too: see the top of the file
    if (obj->tag != tags::kBall || e.activeNum < 0) continue;
    if (GameObject* model = obj->GetChild(e.activeNum)) model->SetActive(false);
    if (GameObject* burst = obj->ChildCount() > 0 ? obj->GetChild(obj->ChildCount() - 1) : nullptr) {
      burst->SetActive(true);
      if (auto* ps = burst->GetComponent<ParticleSystem>()) {
        if (spawn) ps->startColor = spawn->GetColor(e.activeNum);
        ps->SetBurst(0, ParticleBurst{0.f, finish - start - 1});
      }
    }
    if (spawn && e.activeNum < static_cast<int>(spawn->colorStatistics.size()))
      spawn->colorStatistics[static_cast<size_t>(e.activeNum)] -= 1;
  }
  ballsList.erase(ballsList.begin() + start, ballsList.begin() + finish + 1);

  if (!ballsList.empty()) {
    RemoveHead(start);
  } else {
    DebugLog("Финиш");
    FinishChest();
  }
  if (MenuUIScript::Instance)
    MenuUIScript::Instance->ChangeProgressBar(static_cast<int>(ballsList.size()), countOfBalls, false);
}

void ControllerScript::RemoveHead(int start) {
  World& w = world();
  Random& random = w.GameRandom();
  const glm::vec3 c = spawn && spawn->column ? spawn->column->Position() : glm::vec3(0.f);
  const int size = static_cast<int>(ballsList.size());
  for (int i = start; i < size; ++i) {
    const BallsStruct& e = ballsList[static_cast<size_t>(i)];
    if (e.activeNum >= 0 && spawn && e.activeNum < static_cast<int>(spawn->colorStatistics.size()))
      spawn->colorStatistics[static_cast<size_t>(e.activeNum)] -= 1;
    GameObject* obj = e.ball.get();
    // The draws are made whether or not the object still stands, so the
    // sequence of draws depends on the chain alone.
    const int r1 = random.Range(50, 200);
    const int r2 = random.Range(50, 200);
    const int r3 = random.Range(50, 200);
    const int r4 = random.Range(50, 200);
    const int r5 = random.Range(50, 200);
    if (!obj) continue;
    AddFreeBody(*obj);
    SetColliderEnabled(*obj, false);
    const glm::vec3 p = obj->Position();
    AddForce(*obj, glm::vec3((p.x - c.x) * static_cast<float>(r1), 0.f, (p.z - c.z) * static_cast<float>(r2)));
    AddTorque(*obj, glm::vec3(static_cast<float>(r3), static_cast<float>(r4), static_cast<float>(r5)));
    w.Destroy(obj, 2.f);
  }
  if (start < size) ballsList.erase(ballsList.begin() + start, ballsList.end());
  if (spawn) spawn->ballCount = static_cast<int>(ballsList.size());
  CheckCameraPosition();
}

}  // namespace gs
