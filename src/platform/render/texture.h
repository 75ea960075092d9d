#pragma once
// A small CPU-side texture: RGBA8 pixels, rows from the bottom up, with its
// sampling flags. The renderer uploads it when `version` changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace gs {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<glm::u8vec4> pixels;  // width * height, row 0 at the bottom
  bool clamp = true;                // clamp to edge, else repeat
  bool bilinear = true;             // bilinear filtering, else nearest
  uint32_t version = 0;             // bumped by whoever changes the pixels

  void SetPixel(int x, int y, glm::vec4 rgba) {
    pixels[static_cast<size_t>(y * width + x)] = glm::u8vec4(glm::clamp(rgba, 0.f, 1.f) * 255.f + 0.5f);
  }
  void Apply() { ++version; }

  // The colour the renderer shows at (u, v), 0..1 from the lower left, read
  // as the GPU reads it: texel centres at (i + 0.5) / size, clamped or
  // repeated at the edges, bilinear or nearest. Lets headless tests check a
  // picture (a 1 x 2 gradient shows its lower colour alone in the lowest
  // quarter). Transparent black for an empty texture.
  glm::vec4 Sample(glm::vec2 uv) const;
};

}  // namespace gs
