#include "platform/core/zlib_codec.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

// Both codecs compiled here with internal linkage, so they meet no other copy
// of stb in the program (the renderer's, or Debian's shared libstb).
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG  // the smallest set that keeps the zlib decoder
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gs {

namespace {

uint32_t Adler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (const char c : bytes) {
    a = (a + static_cast<uint8_t>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

}  // namespace

std::string ZlibCompress(std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 2)) return {};
  int length = 0;
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());  // stb takes a mutable pointer
  unsigned char* out =
      stbi_zlib_compress(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()), &length, 8);
  std::string stream(reinterpret_cast<const char*>(out), static_cast<size_t>(length));
  STBIW_FREE(out);
  return stream;
}

std::optional<std::string> ZlibDecompress(std::string_view stream, size_t maxBytes) {
  if (stream.size() < 6 || stream.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      maxBytes >= static_cast<size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  // One byte more than allowed tells a stream that is too long from one that fits.
  std::string out(maxBytes + 1, '\0');
  const int n =
      stbi_zlib_decode_buffer(out.data(), static_cast<int>(out.size()), stream.data(), static_cast<int>(stream.size()));
  if (n < 0 || static_cast<size_t>(n) > maxBytes) return std::nullopt;
  out.resize(static_cast<size_t>(n));
  // stb does not read the trailer: the check value is ours to test.
  const auto* tail = reinterpret_cast<const uint8_t*>(stream.data() + stream.size() - 4);
  const uint32_t stored = (uint32_t{tail[0]} << 24) | (uint32_t{tail[1]} << 16) | (uint32_t{tail[2]} << 8) | tail[3];
  if (stored != Adler32(out)) return std::nullopt;
  return out;
}

}  // namespace gs
