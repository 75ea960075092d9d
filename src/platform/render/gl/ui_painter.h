#pragma once
// Turns the canvases' widgets into quads for the GL renderer, without
// touching GL: images (with colour, fill amount and their picture's shape),
// raw images (their texture), and text labels (laid out from the font atlas
// with their alignment, wrapped at their rectangle's width, with a soft
// shadow for legibility on any background). Buttons get a drop shadow and,
// when not interactable, their disabled tint.
//
// Widgets are drawn in hierarchy order: a canvas's children in order, each
// after its parent. Quads are gathered into runs that share one texture, so
// an interface without raw images draws in a single call.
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
  std::shared_ptr<Texture> texture;  // the raw image's texture, or null: shapes and text only
  int firstQuad = 0;
  int quadCount = 0;
};

class UiPainter {
 public:
  explicit UiPainter(const FontAtlas& font) : font_(font) {}

  // Paints the canvases behind the scene (negative sortingOrder) or in front of it.
  void Paint(World& world, UiSystem& ui, bool behindScene);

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
  std::shared_ptr<Texture> none_;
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
