#include "game/rules/chain_rules.h"

#include <algorithm>
#include <cmath>

#include "game/rules/angles.h"

namespace gs::chain_rules {

namespace {

// The longest stretch of `longest` down to `shortest` entries that ends at or
// below `struck` and starts at most longest - 1 above it, the highest of equal
// length: the longest that fits in the chain, pushed down only as far as the
// top of the chain demands.
std::optional<Stretch> StretchAt(int size, int struck, int longest, int shortest) {
  if (struck < 0 || struck >= size) return std::nullopt;
  const int span = std::min(longest, size) - 1;
  if (span < shortest - 1) return std::nullopt;
  return Stretch{std::max(struck - span, 0), std::max(struck, span)};
}

}  // namespace

std::optional<Stretch> FireballStretch(int size, int struck) {
  if (struck == 0 && size > 0) return Stretch{0, 0};
  return StretchAt(size, struck, kLongestFireball, kShortestFireball);
}

std::optional<Stretch> TransparentStretch(int size, int struck) {
  return StretchAt(size, struck, kLongestTransparent, kShortestTransparent);
}

float ColumnHeight(int jewels) { return static_cast<float>(jewels) * kSlotStep * 0.5f; }

float SlotAngle(int k, int perCoil) { return static_cast<float>(k % perCoil) / static_cast<float>(perCoil) * 360.f; }

float SlotYaw(int k, int perCoil) { return (90.f - SlotAngle(k, perCoil)) + 180.f; }

glm::vec3 SlotPosition(const Helix& h, int k) {
  const float rad = SlotAngle(k, h.perCoil) * kDegToRad;
  const float x = JewelLine(h.columnRadius) * std::cos(rad);
  const float z = JewelLine(h.columnRadius) * std::sin(rad);
  const float y = h.columnHeight - h.columnHeight * (static_cast<float>(k) / static_cast<float>(h.slotCount)) * 2.f;
  return glm::vec3(x, y, z);
}

glm::vec3 SlotRotation(int k, int perCoil) { return glm::vec3(0.f, SlotYaw(k, perCoil), 180.f); }

glm::vec3 BonusRotation(int k, int perCoil) { return glm::vec3(0.f, SlotYaw(k, perCoil), 0.f); }

}  // namespace gs::chain_rules
