#pragma once
// Turns the canvases' widgets into quads for the GL renderer, without
// touching GL: images (with colour, fill amount and their picture's shape),
// raw images (their texture), and text labels (laid out from the font atlas
// with their alignment, wrapped at their rectangle's width, with a soft
// shadow for legibility on any background). Buttons get a drop shadow and,
// when not interactable, their disabled tint.
//
// Widgets are painted in hierarchy order: a canvas's children in order, each
// after its parent. Every quad is drawn by the program of its shape (text,
// a texture, a solid fill, or one picture shape), so quads are gathered into
// runs that share a shape and texture. Runs may be drawn out of painting
// order only where that cannot show: a quad is put in the first layer after
// every earlier quad it overlaps that another run draws, and the layers are
// drawn in turn, each as one run per shape. A screen of labels on buttons
// thus draws as a few runs, and every overlap still comes out as painted.
//
// A raw image whose texture is one texel wide or high (a gradient) is painted
// as bands of vertex colours that match its clamped filtering, so a
// full-screen background costs no texture reads; opaque solid quads are
// drawn without blending. Quads wholly off the screen (widgets slid away) are
// left out.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace gs {

class World;
class UiSystem;
class FontAtlas;
class GameObject;
struct Texture;
class Text;

struct UiVertex {
  glm::vec2 position;  // canvas units
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec2 local;   // canvas units from the rectangle's centre
  glm::vec4 params;  // shape, corner radius, half size
};

struct UiRun {
  std::shared_ptr<Texture> texture;  // the raw image's texture for shapes::kTexture, else null
  int shape = 0;                     // the picture shape whose program draws the run
  bool opaque = false;               // solid and fully opaque: no blending needed
  int firstQuad = 0;
  int quadCount = 0;
};

class UiPainter {
 public:
  explicit UiPainter(const FontAtlas& font) : font_(font) {}

  // Paints the canvases behind the scene (negative sortingOrder) or in front of it.
  void Paint(World& world, UiSystem& ui, bool behindScene);
  // Whether the last Paint covered the whole screen with something opaque (a
  // full-screen gradient behind the scene): then nothing under it shows, and
  // the renderer need not clear the colour first.
  bool CoversScreen() const { return covers_; }

  const std::vector<UiVertex>& Vertices() const { return vertices_; }  // four per quad
  const std::vector<UiRun>& Runs() const { return runs_; }
  int QuadCount() const { return static_cast<int>(vertices_.size() / 4); }

  // Lays out a label; exposed for tests: the pen start of each line (canvas units).
  void LayoutText(const Text& text, glm::vec2 rectMin, glm::vec2 rectMax, std::vector<glm::vec2>& lineStarts);

 private:
  void PaintTree(GameObject& root, UiSystem& ui);
  void PaintObject(GameObject& obj, UiSystem& ui);
  void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, int shape, float radius,
            glm::vec2 localMin, glm::vec2 localMax, glm::vec2 half, const std::shared_ptr<Texture>& texture);
  // A solid quad whose colour runs from `low` to `high` along y (or x).
  void Ramp(glm::vec2 min, glm::vec2 max, glm::vec4 low, glm::vec4 high, bool alongY);
  // A one-texel-wide or -high texture over the rectangle; false for any other.
  bool PaintStrip(const Texture& texture, glm::vec4 color, glm::vec2 min, glm::vec2 max);
  int KeyOf(int shape, const std::shared_ptr<Texture>& texture, bool opaque);
  void AddVertices(glm::vec2 min, glm::vec2 max, int key, const UiVertex (&v)[4]);
  void Batch();  // the painted quads into layered runs
  std::shared_ptr<Texture> none_;

  struct Key {
    int shape;
    std::shared_ptr<Texture> texture;
    bool opaque;
  };
  // Consecutive quads of one key and widget, with the rectangle around them.
  struct Span {
    int key;
    int widget;
    int firstQuad, quadCount;
    glm::vec2 lo, hi;
    int layer;
  };
  std::vector<Key> keys_;
  std::vector<Span> spans_;
  std::vector<UiVertex> painted_;  // in painting order, before batching
  std::vector<int> spanOrder_;
  int widget_ = 0;           // counts the widgets painted, to keep spans to one widget
  glm::vec2 visible_{1e9f};  // half the screen in canvas units: quads wholly beyond it are left out
  bool covers_ = false;
  void PaintText(const Text& text, glm::vec2 rectMin, glm::vec2 rectMax);
  void BreakLines(std::string_view s, float size, float maxWidth);

  const FontAtlas& font_;
  std::vector<UiVertex> vertices_;
  std::vector<UiRun> runs_;
  std::vector<GameObject*> canvases_;
  std::vector<GameObject*> stack_;
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines_;
  std::vector<glm::vec2> starts_;
};

}  // namespace gs
