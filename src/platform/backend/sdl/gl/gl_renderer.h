#pragma once
// Draws a world: the background canvases, the 3D scene, then the interface.
//
// Order of a frame:
//   1. canvases with a negative sortingOrder (the full-screen background
//      picture, e.g. the 1 x 2 gradient texture, clamped and bilinear);
//   2. opaque meshes, one instanced draw per mesh and material kind;
//   3. transparent and additive meshes, lines, sprites, particles;
//   4. canvases with sortingOrder >= 0, scaled to the window keeping the
//      1080 x 1920 canvas's aspect (UiSystem's mapping).
// Draw calls therefore depend on how many kinds of things are on screen, not
// on how many: a level of 500 jewels draws in as many calls as a level of 20.
//
// Material shader kinds ("_Color" from the renderer's property block, else
// the material's colour):
//   "lit"          glossy: key light, specular highlight, rim, a reflection of
//                  the background; the default for unknown kinds
//   "metal"        gold-like: stronger, tinted reflections (rings, coins, keys)
//   "unlit"        flat colour
//   "transparent"  glass: see-through body, bright edges and highlight
//   "additive"     glow added onto what is behind (beams, flames)
//   "emissive"     a burning core that shines by itself (the fireball)
// Everything 3D fades toward the background with distance (depth fog).
//
// Picture names for Image.sprite and SpriteRenderer.sprite:
//   ""/"solid" a plain rectangle; "rounded" rounded corners; "pill" fully
//   rounded ends; "circle"; "ring" a circle outline; "glow" a soft round
//   spot; "coin" a gold coin; "finger" a fingertip hint; "aim" a crosshair
//   circle; "arrow" an upward arrow; "pause" two bars; "gear" a cog.
// Unknown names draw as "rounded".
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gs {

class World;

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int particles = 0;
  int uiQuads = 0;
};

class GlRenderer {
 public:
  // Needs a current GL 3.3 core or GLES 3.0 context. `gles` picks the shader
  // dialect. Returns null (and logs why) when a shader fails to build.
  static std::unique_ptr<GlRenderer> Create(World& world, bool gles);
  ~GlRenderer();

  // Draws the world into the current framebuffer of the given size in pixels.
  void Draw(World& world, int width, int height);
  const RenderStats& Stats() const { return stats_; }

  // Reads the current framebuffer as RGBA rows from the top down.
  static void ReadPixels(int width, int height, std::vector<uint8_t>& rgbaTopDown);

  struct Impl;

 private:
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace gs
