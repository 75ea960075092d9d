#pragma once
// zlib streams (RFC 1950: DEFLATE with a header and an Adler-32 trailer),
// for compact records and links. The codec is stb's (stb_image_write's
// compressor, stb_image's decoder), from Debian's libstb-dev, which the
// renderer already uses: it builds as it is for the desktop and for the
// browser, where zlib itself would be a download, and its output is plain
// zlib that any other reader (Python, Node, a browser's
// DecompressionStream) opens too.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

std::string ZlibCompress(std::string_view bytes);
// The decoded bytes, or nothing when `stream` is not a whole zlib stream, its
// check value is wrong, or it decodes to more than `maxBytes`.
std::optional<std::string> ZlibDecompress(std::string_view stream, size_t maxBytes);

}  // namespace gs
