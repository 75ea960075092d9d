#pragma once
// A small CPU-side texture: RGBA8 pixels, rows from the bottom up, with its
// sampling flags. The renderer uploads it when `version` changes.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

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
};

}  // namespace gs
