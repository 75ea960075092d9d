/*
 * Walks the canvases' object trees, turns their images, raw images and labels into quads, and
 * regroups those into runs that can be drawn in few steps. Quad and Ramp build four vertices each
 * and hand them to AddVertices, which culls them and gathers the rest in painted_ under spans.
 * Batch must come last: it gives the spans layers and copies their vertices into vertices_ in
 * drawing order. Keys are indices into keys_ and spans are indices into painted_, so these lists
 * are valid for one Paint only and are cleared together.
 */
#include "platform/render/gl/ui_painter.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/render/picture_shape.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gs {
namespace {

// The weights sum to 1, so colours in 0..1 stay in 0..1. Pure green gives 0.59 and pure red 0.3,
// which PaintText's threshold of 0.5 takes as light and dark.
float Luma(glm::vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Each call replaces the vertices and runs of the one before, so they must be used before painting
// the other side of the scene. An order of 0 counts as in front.
void UiPainter::Paint(World& world, UiSystem& ui, bool behindScene) {
  vertices_.clear();
  runs_.clear();
  covers_ = false;
  painted_.clear();
  spans_.clear();
  for (Key& k : keys_) k.texture.reset();
  keys_.clear();
  // Canvas units are centred on the screen (the renderer scales them by
  // twice CanvasScale over the screen size).
  const float scale = std::max(ui.CanvasScale(), 1e-6f);
  // Half the screen in canvas units: 1920 x 1080 at scale 1.5 gives 640 x 360. The floor on the
  // scale keeps a zero scale from dividing by zero.
  visible_ = glm::vec2(static_cast<float>(ui.ScreenWidth()), static_cast<float>(ui.ScreenHeight())) * 0.5f / scale;
  ui.Canvases(canvases_);
  for (GameObject* canvas : canvases_) {
    if (!canvas->ActiveSelf()) continue;
    const bool behind = canvas->GetComponent<Canvas>()->sortingOrder < 0;
    if (behind == behindScene) PaintTree(*canvas, ui);
  }
  Batch();
  (void)world;
}

// Finds or adds the key by linear search, comparing textures by pointer, not content. Indices
// follow first use, which Batch relies on as its order within a layer.
int UiPainter::KeyOf(int shape, const std::shared_ptr<Texture>& texture, bool opaque) {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].shape == shape && keys_[i].texture == texture && keys_[i].opaque == opaque) return static_cast<int>(i);
  keys_.push_back({shape, texture, opaque});
  return static_cast<int>(keys_.size() - 1);
}

// The corners are sorted first because a rectangle may come with min and max swapped. A quad that
// only touches the screen's edge is dropped too, and takes up no index in painted_.
void UiPainter::AddVertices(glm::vec2 min, glm::vec2 max, int key, const UiVertex (&v)[4]) {
  const glm::vec2 lo = glm::min(min, max), hi = glm::max(min, max);
  if (hi.x <= -visible_.x || lo.x >= visible_.x || hi.y <= -visible_.y || lo.y >= visible_.y) return;
  const int quad = static_cast<int>(painted_.size() / 4);
  painted_.insert(painted_.end(), std::begin(v), std::end(v));
  // Only the latest span may grow, so that its quads stay contiguous in painted_. Spans stop at
  // one widget because their box stands for all their quads: a box around two distant labels would
  // seem to overlap everything between them and force needless layers.
  if (!spans_.empty() && spans_.back().key == key && spans_.back().widget == widget_) {
    Span& s = spans_.back();
    ++s.quadCount;
    s.lo = glm::min(s.lo, lo);
    s.hi = glm::max(s.hi, hi);
    return;
  }
  spans_.push_back({key, widget_, quad, 1, lo, hi, 0});
}

// A span may go in any layer after every earlier span it overlaps that has
// another key, and no earlier than those of its own key it overlaps (which it
// then follows within their run). It goes in the first such layer that holds
// its key already, else in the first. Runs are then the spans of one layer
// and key, layer by layer, keys in the order they first appear.
void UiPainter::Batch() {
  // Example: image A, label A on it, image B elsewhere, label B on it, both images sharing one
  // key. The layers come out as 0, 1, 0, 1, and the four spans become two runs. Each span is
  // compared with all earlier ones, so the cost grows with the square of the span count.
  for (size_t i = 0; i < spans_.size(); ++i) {
    Span& s = spans_[i];
    int least = 0;
    for (size_t j = 0; j < i; ++j) {
      const Span& t = spans_[j];
      // This span could raise `least` to t.layer + 1 at most, so the box test is skipped when that
      // changes nothing.
      if (t.layer + 1 <= least) continue;
      if (t.hi.x <= s.lo.x || s.hi.x <= t.lo.x || t.hi.y <= s.lo.y || s.hi.y <= t.lo.y) continue;
      least = std::max(least, t.layer + (t.key != s.key ? 1 : 0));
    }
    s.layer = least;
    int join = -1;
    // Going higher than `least` breaks no rule, as it is only a lower bound, and later spans are
    // measured against the layer chosen here.
    for (size_t j = 0; j < i; ++j) {
      const Span& t = spans_[j];
      if (t.key == s.key && t.layer >= least && (join < 0 || t.layer < join)) join = t.layer;
    }
    if (join >= 0) s.layer = join;
  }
  spanOrder_.resize(spans_.size());
  for (size_t i = 0; i < spans_.size(); ++i) spanOrder_[i] = static_cast<int>(i);
  // The sort must be stable: overlapping spans of one layer and key have to keep their painting
  // order.
  std::stable_sort(spanOrder_.begin(), spanOrder_.end(), [&](int a, int b) {
    const Span &x = spans_[static_cast<size_t>(a)], &y = spans_[static_cast<size_t>(b)];
    return x.layer != y.layer ? x.layer < y.layer : x.key < y.key;
  });
  vertices_.reserve(painted_.size());
  const Span* last = nullptr;
  for (int index : spanOrder_) {
    const Span& s = spans_[static_cast<size_t>(index)];
    if (!last || last->layer != s.layer || last->key != s.key) {
      const Key& k = keys_[static_cast<size_t>(s.key)];
      // QuadCount() reads the size of vertices_, so the run has to be opened before its vertices
      // are appended.
      runs_.push_back({k.texture, k.shape, k.opaque, QuadCount(), 0});
    }
    const auto from = painted_.begin() + static_cast<std::ptrdiff_t>(s.firstQuad) * 4;
    vertices_.insert(vertices_.end(), from, from + static_cast<std::ptrdiff_t>(s.quadCount) * 4);
    runs_.back().quadCount += s.quadCount;
    last = &s;
  }
}

// Depth first with an explicit stack; children are pushed in reverse so the first is popped first.
// With children A and B, and A1 under A, the order is A, A1, B. Skipping an inactive object skips
// its whole subtree, as its children are never pushed. The root's own components are not painted.
void UiPainter::PaintTree(GameObject& root, UiSystem& ui) {
  stack_.clear();
  for (auto it = root.Children().rbegin(); it != root.Children().rend(); ++it) stack_.push_back(*it);
  while (!stack_.empty()) {
    GameObject* obj = stack_.back();
    stack_.pop_back();
    if (!obj->ActiveSelf() || obj->IsDestroyed()) continue;
    PaintObject(*obj, ui);
    for (auto it = obj->Children().rbegin(); it != obj->Children().rend(); ++it) stack_.push_back(*it);
  }
}

void UiPainter::PaintObject(GameObject& obj, UiSystem& ui) {
  const Button* button = nullptr;
  bool any = false;
  // The button is looked up in a pass of its own so that its tint and shadow apply wherever it
  // stands among the components. Types are matched exactly: a class derived from Image would not
  // be painted.
  for (const auto& c : obj.Components()) {
    const std::type_info& type = typeid(*c);
    if (type == typeid(Button)) button = static_cast<const Button*>(c.get());
    any = any || type == typeid(Image) || type == typeid(RawImage) || type == typeid(Text);
  }
  if (!any) return;
  ++widget_;
  const CanvasRect rect = ui.WidgetRect(obj);
  const glm::vec2 centre = rect.Center();
  const glm::vec2 half = rect.Size() * 0.5f;
  for (const auto& c : obj.Components()) {
    if (!c->Enabled()) continue;
    const std::type_info& type = typeid(*c);
    if (type == typeid(Image)) {
      const auto* image = static_cast<const Image*>(c.get());
      glm::vec4 color = image->color;
      if (button && !button->interactable) color *= button->disabledTint;
      if (color.a <= 0.f || image->fillAmount <= 0.f) continue;
      const int shape = ShapeOf(image->sprite);
      // The radius is 60% of the shorter half side, at most 56: a 200 x 80 rectangle gets 24, a
      // 400 x 300 one 56.
      const float radius = std::min(std::min(half.x, half.y) * 0.6f, 56.f);
      const float fill = std::clamp(image->fillAmount, 0.f, 1.f);
      glm::vec2 max = rect.max;
      // A partial fill cuts the picture off on the right instead of squeezing it: uv and local
      // coordinates are cut alike, while `half` stays that of the whole rectangle. At 200 units
      // wide and fill 0.25, x covers the first 50 units, local x runs from -100 to -50 and u from
      // 0 to 0.25.
      max.x = rect.min.x + rect.Size().x * fill;
      if (button) {
        // A soft drop shadow under buttons lifts them off the screen.
        const glm::vec2 drop(0.f, -10.f);
        Quad(rect.min + drop, max + drop, {0, 0}, {1, 1}, glm::vec4(0, 0, 0, 0.22f * color.a), shape, radius,
             rect.min - centre, max - centre, half, none_);
      }
      Quad(rect.min, max, {0, 0}, {fill, 1}, color, shape, radius, rect.min - centre, max - centre, half, none_);
    } else if (type == typeid(RawImage)) {
      const auto* raw = static_cast<const RawImage*>(c.get());
      if (raw->color.a <= 0.f) continue;
      if (raw->texture && PaintStrip(*raw->texture, raw->color, rect.min, rect.max)) continue;
      const int shape = raw->texture ? shapes::kTexture : shapes::kSolid;
      Quad(rect.min, rect.max, {0, 0}, {1, 1}, raw->color, shape, 0.f, rect.min - centre, rect.max - centre, half,
           raw->texture);
    } else if (type == typeid(Text)) {
      PaintText(*static_cast<const Text*>(c.get()), rect.min, rect.max);
    }
  }
}

void UiPainter::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, int shape,
                     float radius, glm::vec2 localMin, glm::vec2 localMax, glm::vec2 half,
                     const std::shared_ptr<Texture>& texture) {
  const bool textured = shape == shapes::kTexture;
  // Shapes other than kTexture drop the texture from their key, so they can share runs. Opaque
  // solids get a separate key because blending is set per run.
  const int key = KeyOf(shape, textured ? texture : none_, shape == shapes::kSolid && color.a >= 1.f);
  const glm::vec4 params(static_cast<float>(shape), radius, half.x, half.y);
  const UiVertex v[4] = {{{min.x, min.y}, {uvMin.x, uvMin.y}, color, {localMin.x, localMin.y}, params},
                         {{max.x, min.y}, {uvMax.x, uvMin.y}, color, {localMax.x, localMin.y}, params},
                         {{max.x, max.y}, {uvMax.x, uvMax.y}, color, {localMax.x, localMax.y}, params},
                         {{min.x, max.y}, {uvMin.x, uvMax.y}, color, {localMin.x, localMax.y}, params}};
  AddVertices(min, max, key, v);
}

void UiPainter::Ramp(glm::vec2 min, glm::vec2 max, glm::vec4 low, glm::vec4 high, bool alongY) {
  // Both ends must be opaque, or the alpha between them would fall below 1.
  const int key = KeyOf(shapes::kSolid, none_, low.a >= 1.f && high.a >= 1.f);
  const glm::vec4 params(static_cast<float>(shapes::kSolid), 0.f, 0.f, 0.f);
  const glm::vec4 c01 = alongY ? low : high, c23 = alongY ? high : low;  // corners 1 and 3 differ by direction
  const UiVertex v[4] = {{{min.x, min.y}, {0, 0}, low, {0, 0}, params},
                         {{max.x, min.y}, {0, 0}, c01, {0, 0}, params},
                         {{max.x, max.y}, {0, 0}, high, {0, 0}, params},
                         {{min.x, max.y}, {0, 0}, c23, {0, 0}, params}};
  AddVertices(min, max, key, v);
}

// Bilinear filtering of n texels clamped at the edges is flat up to the first
// texel's centre, linear between neighbouring centres and flat after the
// last; nearest filtering is n flat bands. Vertex colours reproduce both.
bool UiPainter::PaintStrip(const Texture& t, glm::vec4 color, glm::vec2 min, glm::vec2 max) {
  const bool alongY = t.width == 1;
  const int n = alongY ? t.height : t.width;
  // Anything unsuitable is refused before a quad is added, so the caller can still paint the
  // texture the ordinary way.
  if ((t.width != 1 && t.height != 1) || n < 1 || !t.clamp || t.pixels.size() < static_cast<size_t>(n)) return false;
  const auto texel = [&](int i) { return glm::vec4(t.pixels[static_cast<size_t>(i)]) / 255.f * color; };
  const auto band = [&](float from, float to, glm::vec4 a, glm::vec4 b) {
    glm::vec2 lo = min, hi = max;
    const int axis = alongY ? 1 : 0;
    lo[axis] = glm::mix(min[axis], max[axis], from);
    hi[axis] = glm::mix(min[axis], max[axis], to);
    if (hi[axis] > lo[axis]) Ramp(lo, hi, a, b, alongY);
  };
  bool opaque = color.a >= 1.f;
  for (int i = 0; i < n; ++i) opaque = opaque && t.pixels[static_cast<size_t>(i)].a == 255;
  if (opaque && glm::all(glm::lessThanEqual(glm::min(min, max), -visible_)) &&
      glm::all(glm::greaterThanEqual(glm::max(min, max), visible_)))
    covers_ = true;
  const float step = 1.f / static_cast<float>(n);
  if (!t.bilinear || n == 1) {
    for (int i = 0; i < n; ++i)
      band(static_cast<float>(i) * step, static_cast<float>(i + 1) * step, texel(i), texel(i));
    return true;
  }
  // With four texels the bands are flat over 0..0.125, ramps over 0.125..0.375, 0.375..0.625 and
  // 0.625..0.875, then flat to 1.
  band(0.f, 0.5f * step, texel(0), texel(0));
  for (int i = 0; i + 1 < n; ++i)
    band((static_cast<float>(i) + 0.5f) * step, (static_cast<float>(i) + 1.5f) * step, texel(i), texel(i + 1));
  band(1.f - 0.5f * step, 1.f, texel(n - 1), texel(n - 1));
  return true;
}

void UiPainter::BreakLines(std::string_view s, float size, float maxWidth) {
  lines_.clear();
  size_t lineStart = 0;
  // The `<=` gives an empty string one empty line, and a text ending in a newline a last empty
  // one. LayoutText needs at least one line for its lines_.size() - 1.
  while (lineStart <= s.size()) {
    size_t lineEnd = s.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = s.size();
    // Greedy word wrap inside one hard line.
    size_t begin = lineStart;
    while (true) {
      float width = 0.f;
      size_t lastBreak = std::string_view::npos;
      float widthAtBreak = 0.f;
      size_t i = begin;
      bool wrapped = false;
      while (i < lineEnd) {
        if (IsSpace(s[i])) {
          lastBreak = i;
          widthAtBreak = width;
        }
        size_t next = i;
        const uint32_t cp = FontAtlas::NextCodepoint(s, next);
        GlyphQuad q;
        float advance = 0.f;
        // A line breaks at its latest space, and the word after it is measured again on the next
        // line. With advances of 10 and a width of 45, "ab cde" overflows at d and becomes "ab"
        // (width 20) and "cde". A word with no space before it runs over the edge, and a width of
        // 0 or less turns wrapping off.
        if (font_.Glyph(cp, size, q, advance) && maxWidth > 0.f && width + advance > maxWidth &&
            lastBreak != std::string_view::npos && lastBreak > begin) {
          lines_.push_back({begin, lastBreak, widthAtBreak});
          begin = lastBreak;
          while (begin < lineEnd && IsSpace(s[begin])) ++begin;
          wrapped = true;
          break;
        }
        width += advance;
        i = next;
      }
      if (!wrapped) {
        lines_.push_back({begin, lineEnd, width});
        break;
      }
    }
    lineStart = lineEnd + 1;
  }
}

void UiPainter::LayoutText(const Text& text, glm::vec2 rectMin, glm::vec2 rectMax, std::vector<glm::vec2>& lineStarts) {
  const float size = text.fontSize;
  BreakLines(text.text, size, rectMax.x - rectMin.x);
  lineStarts.clear();
  const float ascent = font_.Ascent(size), descent = font_.Descent(size), step = font_.LineHeight(size);
  // Three lines with step 24, ascent 18 and descent 6 make a block of 72, their baselines 18, 42
  // and 66 below its top. A block taller than the rectangle sticks out of it.
  const float block = static_cast<float>(lines_.size() - 1) * step + ascent + descent;
  // Alignment counts row by row: 5 gives column 2 and row 1, the right of the middle row.
  const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  float top = rectMax.y;
  if (row == 1) top = (rectMin.y + rectMax.y) * 0.5f + block * 0.5f;
  if (row == 2) top = rectMin.y + block;
  for (size_t i = 0; i < lines_.size(); ++i) {
    float x = rectMin.x;
    if (column == 1) x = (rectMin.x + rectMax.x) * 0.5f - lines_[i].width * 0.5f;
    if (column == 2) x = rectMax.x - lines_[i].width;
    lineStarts.push_back({x, top - ascent - static_cast<float>(i) * step});
  }
}

// LayoutText fills lines_ and starts_ together, and both passes read them. The shadows of all
// lines go first, so none falls on a neighbouring letter.
void UiPainter::PaintText(const Text& text, glm::vec2 rectMin, glm::vec2 rectMax) {
  if (text.text.empty() || text.color.a <= 0.f || text.fontSize <= 0.f) return;
  LayoutText(text, rectMin, rectMax, starts_);
  const float size = text.fontSize;
  const bool light = Luma(text.color) > 0.5f;
  const glm::vec4 shadow =
      light ? glm::vec4(0.f, 0.f, 0.f, 0.45f * text.color.a) : glm::vec4(1.f, 1.f, 1.f, 0.25f * text.color.a);
  const glm::vec2 offset(size * 0.035f, -size * 0.055f);
  const std::string_view s = text.text;
  for (int pass = 0; pass < 2; ++pass) {
    const glm::vec4 color = pass == 0 ? shadow : text.color;
    const glm::vec2 shift = pass == 0 ? offset : glm::vec2(0.f);
    for (size_t l = 0; l < lines_.size(); ++l) {
      glm::vec2 pen = starts_[l] + shift;
      // NextCodepoint moves i on, so the loop has no step of its own and a missing glyph can
      // simply be passed over.
      for (size_t i = lines_[l].begin; i < lines_[l].end;) {
        const uint32_t cp = FontAtlas::NextCodepoint(s, i);
        GlyphQuad q;
        float advance = 0.f;
        if (!font_.Glyph(cp, size, q, advance)) continue;
        if (q.max.x > q.min.x)
          Quad(pen + q.min, pen + q.max, q.uvMin, q.uvMax, color, shapes::kText, 0.f, {0, 0}, {0, 0}, {0, 0}, none_);
        pen.x += advance;
      }
    }
  }
}

}  // namespace gs
