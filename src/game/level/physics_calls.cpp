#include "game/level/physics_calls.h"

#include "platform/core/game_object.h"

namespace gs {

void SetColliderEnabled(GameObject&, bool) {}
void SetColliderEnabled(GameObject&, bool, bool) {}
bool ColliderEnabled(const GameObject&) { return true; }
void AddFreeBody(GameObject&) {}
void RemoveBody(GameObject&) {}
void AddSphereVolume(GameObject&, float, bool) {}
void AddCapsuleVolume(GameObject&, float, float, bool) {}
void AddBoxVolume(GameObject&, const glm::vec3&, bool) {}
void AddKinematicBody(GameObject&) {}
void AddForce(GameObject&, const glm::vec3&) {}
void AddTorque(GameObject&, const glm::vec3&) {}

}  // namespace gs
