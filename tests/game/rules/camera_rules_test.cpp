// The view's rules both ways: the game turns the view by a drag, the built-in
// player drags to turn it by the angle it wants. A drag of the pixels the
// player works out for an angle must turn the view by that angle, on any
// screen and at any rate of turn.
#include "game/rules/camera_rules.h"

#include <gtest/gtest.h>

namespace gs::camera_rules {
namespace {

TEST(CameraRules, ADragMadeForAnAngleTurnsTheViewByIt) {
  struct Case {
    int screenWidth;
    int powerOfRotation;
  };
  // A phone, a window, a width that is no multiple of 4, and a sliver of a
  // screen whose quarter counts as one pixel.
  const Case cases[] = {{1080, 180}, {540, 180}, {1081, 90}, {3, 180}};
  for (const Case& c : cases) {
    const float quarter = QuarterWidth(c.screenWidth);
    for (const float degrees : {-150.f, -20.f, 0.f, 7.5f, 90.f}) {
      const float pixels = degrees * DragPixelsPerDegree(quarter, c.powerOfRotation);
      EXPECT_NEAR(TurnOfDrag(DragQuarters(pixels, quarter), c.powerOfRotation), degrees, 1e-3f)
          << c.screenWidth << " px wide, " << c.powerOfRotation << " degrees a quarter";
    }
  }
}

}  // namespace
}  // namespace gs::camera_rules
