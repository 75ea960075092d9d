#pragma once
// A run shared as a link: the session record's bytes (already compressed,
// session_record.h), base64url without padding, in the address's fragment,
// which a browser never sends to a server:
//   https://example.org/gemspire/#run=R1NSAXic...
// ParseRunLink takes a whole link or the code after "#run=" alone, and
// refuses anything longer than a record can be or with a character outside
// base64url, before decoding a byte.
#include <optional>
#include <string>
#include <string_view>

namespace gs {

inline constexpr std::string_view kRunFragment = "run=";

std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

// `page` is the address the link opens (its own fragment, if any, dropped).
std::string MakeRunLink(std::string_view page, std::string_view recordBytes);

struct RunLinkRead {
  std::optional<std::string> bytes;  // the record's bytes
  std::string error;
};
RunLinkRead ParseRunLink(std::string_view link);

}  // namespace gs
