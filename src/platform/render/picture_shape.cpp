/*
 * Turns a picture's name into the shape number the shaders use, by a linear, case-sensitive search
 * of a fixed table.
 */
#include "platform/render/picture_shape.h"

namespace gs {

int ShapeOf(std::string_view picture) {
  using namespace shapes;
  struct Name {
    std::string_view name;
    int shape;
  };
  // kText and kTexture have no name here, so "text" falls through to kRounded.
  static constexpr Name kNames[] = {{"", kSolid},        {"solid", kSolid}, {"rounded", kRounded}, {"pill", kPill},
                                    {"circle", kCircle}, {"ring", kRing},   {"glow", kGlow},       {"coin", kCoin},
                                    {"finger", kFinger}, {"aim", kAim},     {"arrow", kArrow},     {"pause", kPause},
                                    {"gear", kGear},     {"beam", kBeam},   {"spark", kSpark},     {"button", kButton}};
  for (const Name& n : kNames)
    if (n.name == picture) return n.shape;
  return kRounded;
}

}  // namespace gs
