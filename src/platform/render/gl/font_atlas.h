#pragma once
// The interface font: DejaVu Sans read at start-up (from the system, or from
// the bundle in a build that packs it: the browser's) and baked once with
// stb_truetype into one single-channel atlas holding Latin (with Latin-1 and
// Extended-A), Cyrillic and the general punctuation block U+2000-U+206F
// (dashes, quotes, ellipsis). Text is laid out from it in canvas units; a
// code point outside the atlas shows as '?'.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct GlyphQuad {
  glm::vec2 min, max;      // canvas units, y up, relative to the pen on the baseline
  glm::vec2 uvMin, uvMax;  // atlas texture coordinates (v down the atlas rows)
};

class FontAtlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 1024;
  static constexpr float kBakeSize = 64.f;  // em size in atlas pixels

  // The font files tried in order; the first that loads wins.
  static std::vector<std::string> DefaultFontPaths();

  // Reads and bakes the first font that loads. Returns false when none does.
  bool Load(const std::vector<std::string>& paths);
  const std::string& LoadedPath() const { return path_; }

  // A glyph quad for `codepoint` at font size `size` (em in canvas units)
  // and the pen's advance. False when the atlas lacks the glyph.
  bool Glyph(uint32_t codepoint, float size, GlyphQuad& quad, float& advance) const;
  bool Has(uint32_t codepoint) const;
  // Line metrics at `size`: ascent above the baseline, descent below (positive), line step.
  float Ascent(float size) const { return ascent_ * size / kBakeSize; }
  float Descent(float size) const { return descent_ * size / kBakeSize; }
  float LineHeight(float size) const { return lineHeight_ * size / kBakeSize; }
  // Width of one line of UTF-8 text at `size`.
  float LineWidth(std::string_view utf8, float size) const;

  const std::vector<uint8_t>& Pixels() const { return pixels_; }  // kWidth * kHeight, rows top down

  // Decodes one code point from UTF-8 at `i`, advancing it; malformed bytes read as U+FFFD.
  static uint32_t NextCodepoint(std::string_view s, size_t& i);

 private:
  struct Range {
    uint32_t first = 0;
    uint32_t count = 0;
    size_t offset = 0;  // into chars_
  };
  struct PackedChar {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  const PackedChar* Find(uint32_t codepoint) const;

  std::string path_;
  std::vector<uint8_t> pixels_;
  std::vector<Range> ranges_;
  std::vector<PackedChar> chars_;
  float ascent_ = 0.f, descent_ = 0.f, lineHeight_ = 0.f;
};

}  // namespace gs
