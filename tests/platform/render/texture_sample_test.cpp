// A tiny texture read as the GPU reads it: the background's 1 x 2 gradient.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/texture.h"

namespace gs {
namespace {

// A two-pixel column, red below and blue above, is sampled at chosen heights and compared with a
// mix of the two colours. Pixel centres lie at v = 0.25 and 0.75, so the blue share between them
// is 2v - 0.5: at 0.625 that is 0.75. Beyond the centres, clamping holds the edge colour, while
// repeating blends with the opposite row, which gives one half at v = 1.
const glm::vec4 kLower{1, 0, 0, 1};
const glm::vec4 kUpper{0, 0, 1, 1};

Texture Gradient(bool clamp, bool bilinear) {
  Texture t;
  t.width = 1;
  t.height = 2;
  t.pixels.resize(2);
  t.clamp = clamp;
  t.bilinear = bilinear;
  t.SetPixel(0, 0, kLower);  // row 0 is the bottom
  t.SetPixel(0, 1, kUpper);
  t.Apply();
  return t;
}

struct SampleCase {
  const char* what;
  bool clamp, bilinear;
  float v;
  float upperShare;  // 0: the lower colour alone, 1: the upper alone
};
// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// its raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.what; }

class GradientSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(GradientSampleTest, ShowsTheBlendOfTheTwoPixels) {
  const SampleCase& c = GetParam();
  // u = 0.5 is the centre of the only column, so only v affects the result.
  const glm::vec4 got = Gradient(c.clamp, c.bilinear).Sample({0.5f, c.v});
  const glm::vec4 want = glm::mix(kLower, kUpper, c.upperShare);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << c.what << " channel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Gradient, GradientSampleTest,
    ::testing::Values(SampleCase{"bottom edge, clamped", true, true, 0.f, 0.f},
                      SampleCase{"lowest quarter is the lower colour alone", true, true, 0.25f, 0.f},
                      SampleCase{"middle is half and half", true, true, 0.5f, 0.5f},
                      SampleCase{"blends linearly", true, true, 0.625f, 0.75f},
                      SampleCase{"highest quarter is the upper colour alone", true, true, 0.75f, 1.f},
                      SampleCase{"top edge, clamped", true, true, 1.f, 1.f},
                      SampleCase{"top edge, repeated, wraps to the bottom", false, true, 1.f, 0.5f},
                      SampleCase{"nearest, below the middle", true, false, 0.49f, 0.f},
                      SampleCase{"nearest, above the middle", true, false, 0.51f, 1.f}));

TEST(TextureSample, EmptyTextureIsTransparentBlack) {
  Texture t;
  EXPECT_EQ(t.Sample({0.5f, 0.5f}), glm::vec4(0.f));
  // A size without pixels is a separate case from no size at all: the lookup must not index the
  // empty pixel array.
  t.width = 2;
  t.height = 2;  // pixels not filled in
  EXPECT_EQ(t.Sample({0.5f, 0.5f}), glm::vec4(0.f));
}

}  // namespace
}  // namespace gs
