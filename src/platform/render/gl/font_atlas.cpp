/*
 * Bakes a font into one single-channel glyph atlas and answers text questions from it: which
 * characters exist, where each sits and how far it advances. PrepareFont first tries the baked
 * file through LoadBaked and otherwise rasterises a system or bundled font through Load; both fill
 * the same pixels, ranges, glyph boxes and line metrics. Save writes that state in the exact field
 * order LoadBaked reads, so the two must change together. Glyph and LineWidth then work from the
 * tables alone, at sizes scaled from the bake size.
 */
#include "platform/render/gl/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gs {
namespace {

struct BakeRange {
  uint32_t first, last;  // inclusive
};
// The order fixes where each block lands in the glyph table: ASCII takes entries 0 to 94, the
// Latin block starts at 95, Cyrillic at 319. A baked file carries its own copy of the ranges, and
// LoadBaked does not compare them with this table, so an edit here shows only after a new bake.
constexpr BakeRange kRanges[] = {
    {0x20, 0x7E},      // ASCII
    {0xA0, 0x17F},     // Latin-1 and Extended-A
    {0x400, 0x4FF},    // Cyrillic
    {0x2000, 0x206F},  // general punctuation
    {0xFFFD, 0xFFFD},  // replacement character
};

// The baked file: a header, the ranges, the glyph boxes, the pixels.
constexpr char kMagic[4] = {'G', 'S', 'F', 'A'};
// Raise this when the layout written by Save changes, PackedChar's fields included: LoadBaked
// refuses every other version, and the font is then baked at start.
constexpr uint32_t kVersion = 1;

// Copies the value's raw bytes, so T must be trivially copyable and the file has the byte order
// and struct layout of the machine that baked it.
template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads values off the front of a byte buffer; false once it runs short.
struct Reader {
  const std::string& data;
  // Must stay at or below data.size(), or the subtraction in Get wraps round and lets a read run
  // past the end. Code that moves it directly checks the remaining length first, as LoadBaked does
  // for the font path.
  size_t at = 0;
  template <class T>
  bool Get(T& value) {
    if (data.size() - at < sizeof value) return false;
    // Copied rather than cast, since the font path before it can have any length and leave the
    // value unaligned.
    std::memcpy(&value, data.data() + at, sizeof value);
    at += sizeof value;
    return true;
  }
};

}  // namespace

PreparedFont PrepareFont() {
  // The atlas the build baked; without one (a build that baked none, or a
  // file gone), the font is baked here.
  PreparedFont out;
  const std::string baked = FontAtlas::BakedPath();
  // An empty path also fails here, but leaves no problem text when a font is then found: only a
  // configured file that could not be read is reported.
  if (!out.atlas.LoadBaked(baked)) {
    if (!out.atlas.Load(FontAtlas::DefaultFontPaths()))
      out.problem = "Renderer: DejaVu Sans not found (install fonts-dejavu-core); labels are not drawn";
    else if (!baked.empty())
      out.problem = "Renderer: the font atlas \"" + baked + "\" cannot be read; the font was baked at start";
  }
  out.mips = out.atlas.MipLevels();
  return out;
}

std::string FontAtlas::BakedPath() {
#ifdef GEMSPIRE_FONT_ATLAS
  return GEMSPIRE_FONT_ATLAS;
#else
  return {};
#endif
}

// Writes beside the target and renames at the end, so a failed write leaves an earlier file at
// path as it was.
bool FontAtlas::Save(const std::string& path, std::string& error) const {
  if (pixels_.empty()) {
    error = "no font was baked";
    return false;
  }
  std::string out(kMagic, sizeof kMagic);
  Put(out, kVersion);
  Put(out, static_cast<uint32_t>(kWidth));
  Put(out, static_cast<uint32_t>(kHeight));
  Put(out, kBakeSize);
  Put(out, ascent_);
  Put(out, descent_);
  Put(out, lineHeight_);
  Put(out, static_cast<uint32_t>(path_.size()));
  out += path_;
  Put(out, static_cast<uint32_t>(ranges_.size()));
  for (const Range& r : ranges_) {
    Put(out, r.first);
    Put(out, r.count);
    // Narrowed to a fixed width, because a raw size_t would differ between 32-bit and 64-bit
    // builds.
    Put(out, static_cast<uint32_t>(r.offset));
  }
  Put(out, static_cast<uint32_t>(chars_.size()));
  for (const PackedChar& c : chars_) Put(out, c);
  out.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Flushing here brings out a failed open or a full disk while it can still be reported; the
    // destructor would swallow the error.
    if (!file.flush()) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary + " to " + path;
    return false;
  }
  return true;
}

// Everything is read into locals and checked before the first member is assigned, so a refused
// file leaves the atlas unchanged.
bool FontAtlas::LoadBaked(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (path.empty() || !file) return false;
  std::string data(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)), '\0');
  file.seekg(0);
  if (!file.read(data.data(), static_cast<std::streamsize>(data.size()))) return false;
  Reader in{data};
  char magic[4] = {};
  uint32_t version = 0, width = 0, height = 0, pathLength = 0, rangeCount = 0, charCount = 0;
  float bakeSize = 0.f, ascent = 0.f, descent = 0.f, lineHeight = 0.f;
  // The && chain reads the fields strictly in Save's order. An atlas of another size or bake size
  // is refused because Glyph divides by the compiled-in constants.
  const bool header = in.Get(magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 && in.Get(version) &&
                      version == kVersion && in.Get(width) && in.Get(height) && width == kWidth && height == kHeight &&
                      in.Get(bakeSize) && bakeSize == kBakeSize && in.Get(ascent) && in.Get(descent) &&
                      in.Get(lineHeight) && in.Get(pathLength) && data.size() - in.at >= pathLength;
  if (!header) return false;
  std::string fontPath = data.substr(in.at, pathLength);
  in.at += pathLength;
  std::vector<Range> ranges;
  if (!in.Get(rangeCount) || rangeCount > 64) return false;
  for (uint32_t i = 0; i < rangeCount; ++i) {
    uint32_t first = 0, count = 0, offset = 0;
    if (!in.Get(first) || !in.Get(count) || !in.Get(offset)) return false;
    ranges.push_back({first, count, offset});
  }
  // The cap is the number of Unicode code points; it stops a damaged count from asking for a huge
  // allocation on the next line.
  if (!in.Get(charCount) || charCount > 0x110000) return false;
  std::vector<PackedChar> chars(charCount);
  for (PackedChar& c : chars)
    if (!in.Get(c)) return false;
  // Find indexes the glyph table without a check of its own and relies on this one.
  for (const Range& r : ranges)
    if (r.offset + r.count > chars.size()) return false;
  const size_t size = static_cast<size_t>(kWidth) * kHeight;
  if (data.size() - in.at != size) return false;
  pixels_.assign(data.begin() + static_cast<std::ptrdiff_t>(in.at), data.end());
  ranges_ = std::move(ranges);
  chars_ = std::move(chars);
  ascent_ = ascent;
  descent_ = descent;
  lineHeight_ = lineHeight;
  path_ = std::move(fontPath);
  return true;
}

// Halves the atlas down to 1x1; the full-size level is not in the result. Each texel is the
// rounded mean of a 2x2 block: 255, 255, 0, 0 gives (510 + 2) / 4 = 128. Once a side is 1, the
// clamp reads the same row or column twice, so the divisor stays 4.
std::vector<std::vector<uint8_t>> FontAtlas::MipLevels() const {
  std::vector<std::vector<uint8_t>> levels;
  if (pixels_.empty()) return levels;
  const std::vector<uint8_t>* from = &pixels_;
  int w = kWidth, h = kHeight;
  while (w > 1 || h > 1) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    std::vector<uint8_t> level(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    for (int y = 0; y < nh; ++y) {
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const auto at = [&](int px, int py) { return (*from)[static_cast<size_t>(py) * static_cast<size_t>(w) + px]; };
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        level[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
    }
    levels.push_back(std::move(level));
    // Taken anew after each push_back, since growth of the list moves the levels and would leave
    // an older pointer dangling.
    from = &levels.back();
    w = nw;
    h = nh;
  }
  return levels;
}

std::vector<std::string> FontAtlas::DefaultFontPaths() {
#ifdef GEMSPIRE_BUNDLED_FONT
  return {GEMSPIRE_BUNDLED_FONT};  // packed into the build (the browser's); the system's are not there
#else
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/TTF/DejaVuSans.ttf"};
#endif
}

// Takes the first path that opens, parses and packs completely; a failure at any stage moves on to
// the next.
bool FontAtlas::Load(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) continue;

    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the 3 texels of padding keep filtering from picking up
    // neighbouring glyphs.
    if (!stbtt_PackBegin(&pack, pixels_.data(), kWidth, kHeight, 0, 3, nullptr)) continue;
    std::vector<stbtt_packedchar> packed;
    std::vector<stbtt_pack_range> ranges;
    size_t total = 0;
    for (const BakeRange& r : kRanges) total += r.last - r.first + 1;
    // Sized in full before the loop below, which hands out pointers into it; growing it later
    // would invalidate them.
    packed.resize(total);
    size_t offset = 0;
    ranges_.clear();
    for (const BakeRange& r : kRanges) {
      stbtt_pack_range pr{};
      pr.font_size = STBTT_POINT_SIZE(kBakeSize);  // em size, as font sizes are meant
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = static_cast<int>(r.last - r.first + 1);
      pr.chardata_for_range = packed.data() + offset;
      ranges.push_back(pr);
      ranges_.push_back({r.first, r.last - r.first + 1, offset});
      offset += r.last - r.first + 1;
    }
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!ok) continue;

    chars_.clear();
    chars_.reserve(packed.size());
    for (const auto& c : packed)
      chars_.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2});
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The em-based scale matches STBTT_POINT_SIZE above, so line metrics and glyph boxes agree.
    // The font's descent is negative below the baseline and is stored here as a positive distance.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(-descent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    path_ = path;
    return true;
  }
  pixels_.clear();
  return false;
}

// The index is the range's offset plus the distance from its first code point: U+00E9 is 95 +
// (0xE9 - 0xA0) = 168.
const FontAtlas::PackedChar* FontAtlas::Find(uint32_t codepoint) const {
  for (const Range& r : ranges_)
    if (codepoint >= r.first && codepoint < r.first + r.count) {
      const PackedChar& c = chars_[r.offset + (codepoint - r.first)];
      // Code points the font lacks were packed as empty boxes with no advance.
      if (c.xadvance <= 0.f && codepoint != 0x20) return nullptr;
      return &c;
    }
  return nullptr;
}

bool FontAtlas::Has(uint32_t codepoint) const { return Find(codepoint) != nullptr; }

// Falls back to '?' for a missing character; when that is missing too, it returns false and leaves
// quad and advance untouched.
bool FontAtlas::Glyph(uint32_t codepoint, float size, GlyphQuad& quad, float& advance) const {
  const PackedChar* c = Find(codepoint);
  if (!c) c = Find('?');
  if (!c) return false;
  const float s = size / kBakeSize;
  // Atlas offsets are y down from the baseline; canvas units are y up.
  quad.min = glm::vec2(c->xoff * s, -c->yoff2 * s);
  quad.max = glm::vec2(c->xoff2 * s, -c->yoff * s);
  // The atlas's larger row, y1, goes with the quad's lower edge, because rows run down while
  // canvas units run up.
  quad.uvMin = glm::vec2(static_cast<float>(c->x0) / kWidth, static_cast<float>(c->y1) / kHeight);
  quad.uvMax = glm::vec2(static_cast<float>(c->x1) / kWidth, static_cast<float>(c->y0) / kHeight);
  advance = c->xadvance * s;
  return true;
}

// Sums advances without kerning. A line break is not in the baked ranges and would count as a '?',
// so pass one line at a time.
float FontAtlas::LineWidth(std::string_view utf8, float size) const {
  float width = 0.f;
  GlyphQuad quad;
  float advance = 0.f;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodepoint(utf8, i);
    if (Glyph(cp, size, quad, advance)) width += advance;
  }
  return width;
}

// Decodes one UTF-8 sequence at i, which must be below s.size(), and moves i by at least one byte,
// so loops over a string end. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and moves i by 2.
uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up the rest as one replacement character.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops on the offending byte, not after it, so C3 41 yields U+FFFD and then 'A'.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace gs
