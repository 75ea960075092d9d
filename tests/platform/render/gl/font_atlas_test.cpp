// The interface font: DejaVu Sans from the system, Latin, Cyrillic and the
// punctuation block in one atlas; UTF-8 decoding that never reads past a
// truncated sequence.
#include "platform/render/gl/font_atlas.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

const FontAtlas& Font() {
  static const FontAtlas font = [] {
    FontAtlas f;
    f.Load(FontAtlas::DefaultFontPaths());
    return f;
  }();
  return font;
}

TEST(FontAtlas, BakesLatinCyrillicAndPunctuation) {
  const FontAtlas& f = Font();
  ASSERT_FALSE(f.LoadedPath().empty()) << "DejaVu Sans is missing (fonts-dejavu-core)";
  for (uint32_t cp : {uint32_t{'A'}, uint32_t{'z'}, uint32_t{0xE9}, uint32_t{0x416}, uint32_t{0x44F}, uint32_t{0x2014},
                      uint32_t{0x2026}})
    EXPECT_TRUE(f.Has(cp)) << std::hex << cp;
  EXPECT_FALSE(f.Has(0x4E2D));  // CJK is not baked
}

TEST(FontAtlas, GlyphsScaleWithTheFontSize) {
  const FontAtlas& f = Font();
  GlyphQuad small, big;
  float a = 0.f, b = 0.f;
  ASSERT_TRUE(f.Glyph('W', 30.f, small, a));
  ASSERT_TRUE(f.Glyph('W', 60.f, big, b));
  EXPECT_NEAR(b, 2.f * a, 0.01f);
  EXPECT_NEAR(big.max.y, 2.f * small.max.y, 0.05f);
  EXPECT_GT(big.max.y, 0.f);            // above the baseline
  EXPECT_GT(big.uvMax.x, big.uvMin.x);  // a real part of the atlas
  EXPECT_NEAR(f.LineWidth("WW", 60.f), 2.f * b, 0.01f);
  // A code point outside the atlas shows as '?', not as nothing.
  GlyphQuad q;
  float advance = 0.f;
  EXPECT_TRUE(f.Glyph(0x4E2D, 60.f, q, advance));
  EXPECT_GT(advance, 0.f);
}

struct Utf8Case {
  std::string text;
  std::vector<uint32_t> codepoints;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) {
  std::vector<uint32_t> got;
  const std::string& s = GetParam().text;
  for (size_t i = 0; i < s.size();) got.push_back(FontAtlas::NextCodepoint(s, i));
  EXPECT_EQ(got, GetParam().codepoints);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test,
                         ::testing::Values(Utf8Case{"Ab", {'A', 'b'}}, Utf8Case{"Шар", {0x428, 0x430, 0x440}},
                                           Utf8Case{"a\xE2\x80\x94z", {'a', 0x2014, 'z'}},
                                           Utf8Case{"\xF0\x9F\x92\x8E", {0x1F48E}},
                                           // Truncated and stray bytes read as U+FFFD and decoding goes on.
                                           Utf8Case{"x\xE2\x80", {'x', 0xFFFD}}, Utf8Case{"\x80y", {0xFFFD, 'y'}},
                                           Utf8Case{"\xC3(", {0xFFFD, '('}}));

}  // namespace
}  // namespace gs
