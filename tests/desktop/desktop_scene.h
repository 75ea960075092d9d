#pragma once
// A small scene for the desktop render tests, built like the game's and drawn
// with the game's meshes and looks: a camera orbiting a column at radius 2, a key light, a helix of
// jewels in six colours (each with its mark, drawn while marks are switched
// on), the 1 x 2 gradient behind it all, and a canvas with
// a title label and a play button.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/world.h"

namespace gs::test {

struct DesktopScene {
  static constexpr std::array<glm::vec4, 6> kJewelColors = {
      glm::vec4(0.93f, 0.12f, 0.18f, 1), glm::vec4(0.10f, 0.45f, 0.95f, 1), glm::vec4(0.15f, 0.80f, 0.25f, 1),
      glm::vec4(1.00f, 0.80f, 0.10f, 1), glm::vec4(0.65f, 0.20f, 0.90f, 1), glm::vec4(1.00f, 0.50f, 0.10f, 1)};
  static constexpr glm::vec4 kTop{0.36f, 0.62f, 0.98f, 1};     // the gradient's upper colour
  static constexpr glm::vec4 kBottom{0.98f, 0.72f, 0.80f, 1};  // and its lower one

  GameObject* camera = nullptr;
  GameObject* playButton = nullptr;
  GameObject* title = nullptr;
  GameObject* jewels = nullptr;
  int clicks = 0;
};

// Builds the scene into the world's live scene. `jewelCount` jewels wind up
// the column 0.18 apart, 18 to a coil; with `bonuses` a ring, a laser and a
// burst of particles join them.
DesktopScene BuildDesktopScene(World& world, int jewelCount, bool bonuses = false);

}  // namespace gs::test
