#pragma once
// Saves RGBA pixels (rows from the top down) as a PNG file with stb_image_write,
// making the file's folder when it is missing. False (with the reason) on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace gs {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown,
              std::string& error);

}  // namespace gs
