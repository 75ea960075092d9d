#pragma once
// Draws a world with GL: the background canvases, the 3D scene, then the interface.
//
// Order of a frame:
//   1. canvases with a negative sortingOrder (the full-screen background
//      picture, e.g. the 1 x 2 gradient texture, clamped and bilinear);
//   2. opaque meshes, one instanced draw per mesh and look, nearest first;
//   3. transparent and additive meshes, lines, sprites, particles (one draw
//      per picture shape);
//   4. canvases with sortingOrder >= 0, in UiSystem's mapping (the canvas
//      scaled by the screen's short side, widgets anchored to the edges of
//      its safe area), in runs by shape.
// The 3D picture is framed for a 9:16 screen (FitFieldOfView, LensShift in
// scene_collector.h): a taller screen shows more of the scene above it.
// Draw calls therefore depend on how many kinds of things are on screen, not
// on how many: a level of 500 meshes draws in as many calls as a level of 20.
// What the scene collector left out as outside the view is not drawn, and
// a mesh small on screen draws as its far mesh (MeshLibrary::SetFarMesh).
//
// What it draws comes from the world: meshes by name from its MeshLibrary,
// looks by the material's shader name from its LookRegistry (the colour is
// "_Color" from the renderer's property block, else the material's).
// Meshes and looks registered after the renderer was made are uploaded and
// built at the next Draw. Everything 3D fades toward
// the background with distance (depth fog) unless its look says otherwise.
// Pictures (Image.sprite, SpriteRenderer.sprite) are drawn from their shape
// (picture_shape.h).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/renderer.h"

namespace gs {

class World;

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int triangles = 0;  // in the scene's draws, before the GPU drops those facing away
  int particles = 0;
  int markedInstances = 0;  // instances drawn with their marks (marks.h)
  int uiQuads = 0;
};

class GlRenderer : public Renderer {
 public:
  // Needs a current GL 3.3 core or GLES 3.0 context. `gles` picks the shader
  // dialect. Returns null (and logs why) when a shader fails to build. The
  // renderer draws `world` and must not outlive it.
  static std::unique_ptr<GlRenderer> Create(World& world, bool gles);
  // The same with the font made beforehand (PrepareFont, font_atlas.h).
  static std::unique_ptr<GlRenderer> Create(World& world, bool gles, PreparedFont font);
  ~GlRenderer() override;

  // Draws the world into the current framebuffer of the given size in pixels.
  void Draw(World& world, int width, int height) override;
  // Deletes every GL object the renderer made (programs, meshes, buffers,
  // textures, the font atlas) and forgets them; the next Draw makes them
  // again, in whatever context is current then, from the renderer's own data,
  // so the picture comes back as it was. For a context that was lost (a
  // browser's WebGL context dropped): its objects are gone already, and
  // deleting them there does nothing.
  void Release();
  bool SaveFrame(const std::string& path, int width, int height, std::string& error) override;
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
