/*
 * Turns a record's bytes into text that can sit in a web address, and back. Both directions run
 * the input through a bit accumulator, eight bits on the byte side and six on the text side.
 * Reading a link first cuts the code out of the text around it, then bounds its length, then
 * decodes; whether the bytes form a valid record is left to the caller.
 */
#include "game/runner/run_link.h"

#include <cstdint>

#include "game/runner/session_record.h"

namespace gs {

namespace {

// A character's place here is its six-bit value, so the order must agree with the ranges in
// Sextet().
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

// The byte 'M' is 77, or 01001101: the first six bits give 19, 'T', and the last two, padded with
// four zeros, give 16, 'Q', so the text is "TQ".
std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t acc = 0;
  int bits = 0;
  for (const char c : bytes) {
    // Bits already written are never cleared: they shift off the top of the unsigned value, and
    // the mask with 63 hides those still there. At most 13 bits are waiting at once.
    acc = (acc << 8) | static_cast<uint8_t>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  if (text.size() % 4 == 1) return std::nullopt;  // no whole byte ends there
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (const char c : text) {
    const int v = Sextet(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  // "TQ" leaves four zero bits and decodes to 'M'; "TR" leaves 0001 and is refused, so two
  // different texts cannot give the same bytes.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;  // stray bits: not what we write
  return out;
}

std::string MakeRunLink(std::string_view page, std::string_view recordBytes) {
  const size_t hash = page.find('#');
  // With no '#' in the page, the length is npos and substr takes the whole address.
  std::string link(page.substr(0, hash));
  link += '#';
  link += kRunFragment;
  link += Base64UrlEncode(recordBytes);
  return link;
}

RunLinkRead ParseRunLink(std::string_view link) {
  RunLinkRead r;
  std::string_view code = link;
  if (const size_t at = link.find(std::string("#") + std::string(kRunFragment)); at != std::string_view::npos)
    code = link.substr(at + 1 + kRunFragment.size());
  else if (code.substr(0, kRunFragment.size()) == kRunFragment)
    code.remove_prefix(kRunFragment.size());
  // Another parameter after the run (a link pasted with more of an address).
  if (const size_t end = code.find_first_of("&#?"); end != std::string_view::npos) code = code.substr(0, end);
  if (code.empty()) {
    r.error = "it holds no run";
    return r;
  }
  // Rounded up to whole groups of four as in the encoder's reserve, so a record of the largest
  // size still passes.
  if (code.size() > (SessionRecord::kMaxFileBytes + 2) / 3 * 4) {
    r.error = "it is longer than any run";
    return r;
  }
  r.bytes = Base64UrlDecode(code);
  if (!r.bytes) r.error = "it is not a run's link (a character or its length is wrong)";
  return r;
}

}  // namespace gs
