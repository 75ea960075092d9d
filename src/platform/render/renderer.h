#pragma once
// A renderer as the frame loop sees it: it draws the world into the
// surface's current frame and saves that frame as a picture. GlRenderer is
// the one the desktop and the browser use.
#include <string>

namespace gs {

class World;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the world into the current frame, `width` x `height` pixels.
  virtual void Draw(World& world, int width, int height) = 0;
  // Saves the frame drawn last (before it is shown) as a PNG file; false with
  // the reason in `error`.
  virtual bool SaveFrame(const std::string& path, int width, int height, std::string& error) = 0;
};

}  // namespace gs
