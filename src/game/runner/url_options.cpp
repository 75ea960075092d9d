#include "game/runner/url_options.h"

#include <algorithm>
#include <iterator>

namespace gs {

namespace {

// The parameters a page takes: the name, whether it carries a value, and
// for a visitor, what it is and what it may be.
struct PageOption {
  std::string_view name;
  bool value;
  std::string_view what;
  std::string_view range;
};
constexpr PageOption kPageOptions[] = {
    {"seed", true, "the seed", "a whole number from 0 to 4294967295"},
    {"level", true, "the level", "a whole number from 1 up"},
    {"levels", true, "the number of levels", "a whole number from 1 to 100000"},
    {"skip-tutorial", false, "", ""},
    {"autoplay", false, "", ""},
};

std::string VisitorError(const PageOption& option, bool hasValue, const std::string& value) {
  const std::string name(option.name);
  if (!option.value) return "\"" + name + "\" takes no value";
  const std::string what(option.what);
  if (!hasValue || value.empty()) return what + " is missing (" + std::string(option.range) + ")";
  // Whatever a link carries is shown as text; a long one only by its start.
  constexpr size_t kShown = 24;
  size_t cut = std::min(value.size(), kShown);
  while (cut > 0 && cut < value.size() && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
    --cut;  // whole UTF-8
  const std::string shown = cut < value.size() ? value.substr(0, cut) + "…" : value;
  return what + " \"" + shown + "\" is not " + std::string(option.range);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' not followed by two hex digits stays as it is, as browsers leave it.
std::string Decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

UrlOptions ParseUrlOptions(std::string_view query) {
  UrlOptions r;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> args;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    const std::string name = Decode(part.substr(0, eq));
    const auto option = std::find_if(std::begin(kPageOptions), std::end(kPageOptions),
                                     [&](const PageOption& o) { return o.name == name; });
    if (option == std::end(kPageOptions)) {
      r.ignored.push_back(name);
      continue;
    }
    r.taken.push_back(name);
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? Decode(part.substr(eq + 1)) : std::string();
    if (!option->value && !value.empty()) {
      r.parsed.error = name + " takes no value (write ?" + name + ")";
      r.visitorError = VisitorError(*option, hasValue, value);
      return r;
    }
    std::vector<std::string> own = {"--" + name};
    if (option->value) own.push_back(value);  // an empty one is refused by the parser, as on the command line
    if (r.visitorError.empty() && !ParseRunnerOptions(own).error.empty())
      r.visitorError = VisitorError(*option, hasValue, value);
    args.insert(args.end(), own.begin(), own.end());
  }
  r.parsed = ParseRunnerOptions(args);
  if (r.parsed.error.empty()) r.visitorError.clear();
  return r;
}

}  // namespace gs
