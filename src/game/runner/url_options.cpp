#include "game/runner/url_options.h"

#include <algorithm>
#include <iterator>

namespace gs {

namespace {

// The parameters a page takes: the name, and whether it carries a value.
struct PageOption {
  std::string_view name;
  bool value;
};
constexpr PageOption kPageOptions[] = {
    {"seed", true}, {"level", true}, {"levels", true}, {"skip-tutorial", false}, {"autoplay", false},
};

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
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? Decode(part.substr(eq + 1)) : std::string();
    if (!option->value && !value.empty()) {
      r.parsed.error = name + " takes no value (write ?" + name + ")";
      return r;
    }
    args.push_back("--" + name);
    if (option->value) args.push_back(value);  // an empty one is refused by the parser, as on the command line
  }
  r.parsed = ParseRunnerOptions(args);
  return r;
}

}  // namespace gs
