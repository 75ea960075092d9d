#pragma once
// The pieces the scene's templates are made of, shared by the level's own
// templates (column, jewels) and the bonus templates: an animation state, a
// mesh with a material of its own, and a one-shot particle burst.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/particle_system.h"

namespace gs {

class GameObject;
class MeshRenderer;

namespace templates {

AnimatorState State(std::string name, std::vector<AnimCurve> curves, float length = 1.f, bool loop = true);

MeshRenderer* AddMesh(GameObject* obj, const std::string& mesh, const glm::vec4& color,
                      const std::string& shader = "lit", bool skinned = false);

// A system that plays once when switched on: `count` particles at its start,
// `speed` and `size` the largest of their ranges, fading and shrinking.
ParticleSystem* AddBurst(GameObject* obj, const glm::vec4& color, int count, float speed = 1.6f, float size = 0.05f,
                         ParticleRange lifetime = ParticleRange(0.4f, 0.7f));

}  // namespace templates
}  // namespace gs
