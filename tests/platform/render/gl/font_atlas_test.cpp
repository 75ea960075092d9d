// The interface font: DejaVu Sans from the system, Latin, Cyrillic and the
// punctuation block in one atlas; UTF-8 decoding that never reads past a
// truncated sequence.
#include "platform/render/gl/font_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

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

// The build bakes the atlas into a file the game reads at start: what it
// reads back lays text out exactly as the bake did, and a damaged file is
// refused rather than drawn from.
TEST(FontAtlas, ABakedFileReadsBackAsTheBakeAndADamagedOneIsRefused) {
  const FontAtlas& baked = Font();
  ASSERT_FALSE(baked.Pixels().empty());
  test::TempDir dir;
  const std::string path = dir.Path() + "/font.atlas";
  std::string error;
  ASSERT_TRUE(baked.Save(path, error)) << error;

  FontAtlas read;
  ASSERT_TRUE(read.LoadBaked(path));
  EXPECT_EQ(read.Pixels(), baked.Pixels());
  EXPECT_EQ(read.LoadedPath(), baked.LoadedPath());
  EXPECT_FLOAT_EQ(read.LineHeight(40.f), baked.LineHeight(40.f));
  for (uint32_t cp : {uint32_t{'g'}, uint32_t{0x416}, uint32_t{0x2014}}) {
    GlyphQuad a, b;
    float advanceA = 0.f, advanceB = 0.f;
    ASSERT_TRUE(baked.Glyph(cp, 50.f, a, advanceA));
    ASSERT_TRUE(read.Glyph(cp, 50.f, b, advanceB));
    EXPECT_EQ(advanceA, advanceB);
    EXPECT_EQ(a.uvMin, b.uvMin);
    EXPECT_EQ(a.max, b.max);
  }
  EXPECT_FALSE(read.Has(0x4E2D));

  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, size - 1);
  FontAtlas cut;
  EXPECT_FALSE(cut.LoadBaked(path));
  EXPECT_TRUE(cut.Pixels().empty());
  std::ofstream(path, std::ios::binary) << "GSFA not an atlas";
  EXPECT_FALSE(cut.LoadBaked(path));
  EXPECT_FALSE(cut.LoadBaked(dir.Path() + "/missing.atlas"));
}

TEST(FontAtlas, MipLevelsHalveDownToOnePixelAveragingFourTexels) {
  const FontAtlas& f = Font();
  const auto levels = f.MipLevels();
  // 2048 x 1024 halves eleven times to 1 x 1.
  ASSERT_EQ(levels.size(), 11u);
  EXPECT_EQ(levels[0].size(), size_t{1024} * 512);
  EXPECT_EQ(levels.back().size(), 1u);
  // Level 1 texel (x, y) is the rounded mean of the 2 x 2 block below it.
  const auto& p = f.Pixels();
  for (size_t i = 0; i < levels[0].size(); i += 4099) {
    const size_t x = i % 1024, y = i / 1024;
    const size_t at = 2 * y * FontAtlas::kWidth + 2 * x;
    const int sum = p[at] + p[at + 1] + p[at + FontAtlas::kWidth] + p[at + FontAtlas::kWidth + 1];
    EXPECT_EQ(levels[0][i], (sum + 2) / 4) << x << ", " << y;
  }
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
