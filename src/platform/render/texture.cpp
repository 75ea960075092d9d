/*
 * Reads one colour from a CPU-side picture by turning uv into texel coordinates, bringing each
 * index inside the picture, then taking one texel or blending four.
 */
#include "platform/render/texture.h"

#include <cmath>

namespace gs {

namespace {
int Wrap(int i, int size, bool clamp) {
  if (clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
  // The remainder keeps the sign of i: with size 4, -1 gives -1, which the next line turns into 3.
  const int m = i % size;
  return m < 0 ? m + size : m;
}
}  // namespace

glm::vec4 Texture::Sample(glm::vec2 uv) const {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return glm::vec4(0.f);
  auto texel = [&](int x, int y) {
    const size_t i = static_cast<size_t>(Wrap(y, height, clamp)) * static_cast<size_t>(width) +
                     static_cast<size_t>(Wrap(x, width, clamp));
    return glm::vec4(pixels[i]) / 255.f;
  };
  // With width 2, u = 0.25 gives x = 0, texel 0 alone, and u = 0.5 gives 0.5, an even blend.
  const float x = uv.x * static_cast<float>(width) - 0.5f;
  const float y = uv.y * static_cast<float>(height) - 0.5f;
  if (!bilinear) return texel(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
  const float x0 = std::floor(x);
  const float y0 = std::floor(y);
  const float fx = x - x0;
  const float fy = y - y0;
  const int ix = static_cast<int>(x0);
  const int iy = static_cast<int>(y0);
  const glm::vec4 bottom = glm::mix(texel(ix, iy), texel(ix + 1, iy), fx);
  const glm::vec4 top = glm::mix(texel(ix, iy + 1), texel(ix + 1, iy + 1), fx);
  return glm::mix(bottom, top, fy);
}

}  // namespace gs
