/*
 * Checks that the picture is complete, makes the target's folder, then hands the pixels to
 * stb_image_write; a step that fails fills the error text and ends the work.
 */
#include "platform/render/gl/png_writer.h"

#include <stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace gs {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown,
              std::string& error) {
  // A 2 x 3 picture needs 24 bytes. Widening before multiplying keeps the product from being
  // computed in int.
  if (width <= 0 || height <= 0 || rgbaTopDown.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "no picture to save";
    return false;
  }
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      error = "cannot make folder " + file.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgbaTopDown.data(), width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace gs
