#pragma once
// The few things level play asks of the physics module, in one place: switch
// an object's collision volume on or off (and make it a trigger), give it a
// free rigid body so it falls, take its body away, push it and spin it.
#include <glm/glm.hpp>

namespace gs {

class GameObject;

// The object's own collision volume (the first collider on it).
void SetColliderEnabled(GameObject& obj, bool enabled);
void SetColliderEnabled(GameObject& obj, bool enabled, bool trigger);
bool ColliderEnabled(const GameObject& obj);
// The sizes of that volume, as the scene data made it (before the object's
// scale): its radius across (a sphere's or a capsule's; 0 for a box or none)
// and its half height (a box's or a capsule's half its height, a sphere's
// radius; 0 for none).
float VolumeRadius(const GameObject& obj);
float VolumeHalfHeight(const GameObject& obj);
// A body that falls under gravity from now on (added when the object has none).
// What the game knocks loose is a look only, its volume switched off: a world
// where nothing is drawn does not move it (Rigidbody::cosmetic).
void AddFreeBody(GameObject& obj);
// The object no longer moves by physics (its body is switched off).
void RemoveBody(GameObject& obj);
// Volumes and bodies of the scene's templates.
void AddSphereVolume(GameObject& obj, float radius, bool trigger);
void AddCapsuleVolume(GameObject& obj, float radius, float height, bool trigger);  // along the local y axis
void AddBoxVolume(GameObject& obj, const glm::vec3& size, bool trigger);
// Moved by the game (tweens), not by gravity; reports the volumes it enters.
void AddKinematicBody(GameObject& obj);
// A continuous force applied over one step, and a torque.
void AddForce(GameObject& obj, const glm::vec3& force);
void AddTorque(GameObject& obj, const glm::vec3& torque);

}  // namespace gs
