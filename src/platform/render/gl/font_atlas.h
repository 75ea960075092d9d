#pragma once
// The interface font: DejaVu Sans baked with stb_truetype into one
// single-channel atlas holding Latin (with Latin-1 and Extended-A), Cyrillic
// and the general punctuation block U+2000-U+206F (dashes, quotes, ellipsis).
// Text is laid out from it in canvas units; a code point outside the atlas
// shows as '?'.
//
// Baking takes longer than the rest of a start together, so the build bakes
// the atlas once into a file (bake_font_atlas, see cmake/desktop.cmake) and
// the game reads that; it bakes from the system's font at start only when the
// file is missing or unreadable. A browser build packs the same file instead
// of the font: no bake on the phone, on the first visit as on later ones.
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

  // Where the build put the baked atlas (empty when it baked none).
  static std::string BakedPath();

  // Reads and bakes the first font that loads. Returns false when none does.
  bool Load(const std::vector<std::string>& paths);
  // Reads an atlas that Save wrote. False (and the atlas left empty) when
  // the file is missing, of another format version or cut short.
  bool LoadBaked(const std::string& path);
  // Writes the atlas for LoadBaked; false with the reason in `error`.
  bool Save(const std::string& path, std::string& error) const;
  // The font file it was baked from (of a baked atlas: as the bake named it).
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
  // The smaller levels for mipmapping, each half the one before (2 x 2
  // averages, as glGenerateMipmap makes them) down to 1 x 1. Made on the
  // CPU: a GPU driver that makes them in software takes far longer.
  std::vector<std::vector<uint8_t>> MipLevels() const;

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

// All a renderer's start needs of the font but the upload: the baked atlas
// (or, when it cannot be read, one baked from the system's font) and its mip
// levels. It touches no GL and writes no log, so a front end can make it on
// a worker thread while the window and its context open.
struct PreparedFont {
  FontAtlas atlas;
  std::vector<std::vector<uint8_t>> mips;
  std::string problem;  // the log line to write when the baked atlas was not used; empty when it was
};
PreparedFont PrepareFont();

}  // namespace gs
