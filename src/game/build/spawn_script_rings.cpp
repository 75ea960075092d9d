// Rings, chest and flying key. The rings' fall, the chest and the key arrive
// with the end-of-level work; until then these entry points exist for their
// callers (the destroyer, the camera's contacts, the thrown balls) and change
// nothing.
#include "game/build/spawn_script.h"
#include "platform/core/game_object.h"

namespace gs {

void SpawnScript::CheckRings(float /*ballY*/) {}
void SpawnScript::SpawnChest() {}
void SpawnScript::SetChestDestroyer() { chestDestroyer = true; }
float SpawnScript::GetChestY() const { return chest ? chest->Position().y : -1.f; }
void SpawnScript::OpenChest() {}
void SpawnScript::ShowKey() {}
void SpawnScript::HideChest() {}
void SpawnScript::GetKey() {}
void SpawnScript::UpdateKeyScore() {}
void SpawnScript::FlyingKeyTest() {}

}  // namespace gs
