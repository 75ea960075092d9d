#include "game/scene/tuning_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gs {

namespace {

using Json = nlohmann::json;

// A parse that only finds where the text stops being JSON: the library's
// range errors (a number like 1e400) carry no position of their own.
class ErrorOffset : public nlohmann::json_sax<Json> {
 public:
  size_t offset = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
    offset = position;
    return false;
  }
};

std::string NumberText(const Json& v) { return v.dump(); }

// Reads a JSON string starting at text[i] (the opening quote), leaving `i` on
// the closing one; the characters after each backslash are kept as they
// stand, which is all a field name in a tuning file needs.
void SkipString(std::string_view text, size_t& i, std::string* out) {
  for (++i; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\') ++i;
    if (out && i < text.size()) *out += text[i];
  }
}

// The offset where `text` opens more objects and arrays inside each other
// than TuningReader::kMaxDepth, or npos.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      SkipString(text, i, nullptr);
    } else if (c == '{' || c == '[') {
      if (++depth > TuningReader::kMaxDepth) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::string_view::npos;
}

int LineAt(std::string_view text, size_t offset) {
  const size_t end = offset < text.size() ? offset : text.size();
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

int LineOfError(std::string_view text) {
  ErrorOffset sax;
  Json::sax_parse(text, &sax);
  return LineAt(text, sax.offset);
}

// The line where the field `path` stands in a valid JSON text, by the path
// the reader names it with ("camera.offset", "colors[2]"), or 0. The JSON
// library keeps no positions, so this walks the text once more, and only when
// a message needs the line. Each open object or array keeps no more than how
// much of `path` its own path matches, so the walk takes memory bounded by
// the nesting and time linear in the text (a map of every value's full path
// grew with the square of a deep file's depth).
int LineOfField(std::string_view text, std::string_view path) {
  constexpr size_t kOff = std::string_view::npos;  // a path that has left `path`
  struct Frame {
    bool object;
    size_t matched;  // the length of this container's path, when it begins `path`; else kOff
    int index = -1;
    bool expectKey = true;
  };
  std::vector<Frame> stack;
  size_t keyMatched = kOff;  // for the value that follows the last key
  int line = 1;
  // How far `path` is matched once `part` follows a path matched to `at`.
  auto extend = [&](size_t at, std::string_view part) {
    if (at == kOff || path.substr(at, part.size()) != part) return kOff;
    return at + part.size();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == ':') {
    } else if (c == ',') {
      if (!stack.empty()) stack.back().expectKey = stack.back().object;
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
    } else if (c == '"' && !stack.empty() && stack.back().object && stack.back().expectKey) {
      std::string key;
      SkipString(text, i, &key);
      Frame& f = stack.back();
      // The top level's fields are named alone, nested ones after a dot.
      keyMatched = extend(f.matched == 0 ? f.matched : extend(f.matched, "."), key);
      if (keyMatched == path.size()) return line;
      f.expectKey = false;
    } else {
      size_t matched = 0;  // the top level's own path is empty
      if (!stack.empty() && !stack.back().object) {
        Frame& f = stack.back();
        matched = extend(f.matched, "[" + std::to_string(++f.index) + "]");
        if (matched == path.size()) return line;
      } else if (!stack.empty()) {
        matched = keyMatched;
      }
      if (c == '{' || c == '[') {
        stack.push_back({c == '{', matched});
      } else if (c == '"') {
        SkipString(text, i, nullptr);
      } else {
        while (i + 1 < text.size() && std::string_view(",]} \t\r\n").find(text[i + 1]) == std::string_view::npos) ++i;
      }
    }
  }
  return 0;
}

}  // namespace

TuningReader::TuningReader(const std::string& path) : source_(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TuningError(path + ": cannot open the tuning file");
  try {
    // Read up to just past the limit, so a file that is too large is told
    // without reading it all.
    std::string text;
    char chunk[16384];
    while (text.size() <= kMaxBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
      text.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) throw TuningError(path + ": cannot read the tuning file");
    *this = FromText(text, path);
  } catch (const std::bad_alloc&) {
    throw TuningError(path + ": too large to read (out of memory)");
  }
}

TuningReader TuningReader::FromText(std::string_view text, std::string source) {
  // Whatever the text holds, what escapes is a TuningError: the one line a
  // refused tuning file gives, and status 2.
  try {
    if (text.size() > kMaxBytes) throw TuningError(source + ": larger than 1 MB, too large for a tuning file");
    if (const size_t at = TooDeepAt(text); at != std::string_view::npos)
      throw TuningError(source + ":" + std::to_string(LineAt(text, at)) + ": nested more than " +
                        std::to_string(kMaxDepth) + " levels deep");
    Json doc;
    try {
      doc = Json::parse(text);
    } catch (const Json::exception& e) {
      throw TuningError(source + ":" + std::to_string(LineOfError(text)) + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc.is_object()) throw TuningError(source + ": the top level must be an object");
    TuningReader r(std::move(doc), source);
    r.text_ = std::make_shared<const std::string>(text);
    return r;
  } catch (const std::bad_alloc&) {
    throw TuningError(source + ": too large to read (out of memory)");
  }
}

TuningReader::TuningReader(nlohmann::json doc, std::string source) : doc_(std::move(doc)), source_(std::move(source)) {}

void TuningReader::Fail(const std::string& field, const std::string& what) const {
  const std::string path = prefix_ + field;
  std::string where = source_;
  if (text_)
    if (const int line = LineOfField(*text_, path); line > 0) where += ":" + std::to_string(line);
  throw TuningError(where + ": field \"" + path + "\" " + what);
}

const nlohmann::json& TuningReader::Get(const std::string& field) const {
  auto it = doc_.find(field);
  if (it == doc_.end()) Fail(field, "is missing");
  return *it;
}

float TuningReader::Float(const std::string& field, float min, float max) const {
  const auto& v = Get(field);
  if (!v.is_number()) Fail(field, "must be a number");
  // Checked as a double first: a number past the float range has no float.
  const double d = v.get<double>();
  const float f = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : NAN;
  if (!(f >= min && f <= max)) {
    std::ostringstream os;
    os << "is " << NumberText(v) << ", outside " << min << ".." << max;
    Fail(field, os.str());
  }
  return f;
}

int TuningReader::Int(const std::string& field, int min, int max) const {
  const auto& v = Get(field);
  if (!v.is_number_integer()) Fail(field, "must be an integer");
  // An unsigned number past the int64 range must not wrap into range.
  constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
  const bool fits = !v.is_number_unsigned() || v.get<uint64_t>() <= static_cast<uint64_t>(kTop);
  const int64_t i = fits ? v.get<int64_t>() : kTop;
  if (i < min || i > max)
    Fail(field, "is " + NumberText(v) + ", outside " + std::to_string(min) + ".." + std::to_string(max));
  return static_cast<int>(i);
}

bool TuningReader::Bool(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_boolean()) Fail(field, "must be true or false");
  return v.get<bool>();
}

std::string TuningReader::String(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_string()) Fail(field, "must be a string");
  return v.get<std::string>();
}

float TuningReader::Coordinate(const nlohmann::json& v, const std::string& field) const {
  if (!v.is_number()) Fail(field, "must be a number");
  const double d = v.get<double>();
  if (!(std::fabs(d) <= kMaxMagnitude)) {
    std::ostringstream os;
    os << "is " << NumberText(v) << ", outside " << -kMaxMagnitude << ".." << kMaxMagnitude;
    Fail(field, os.str());
  }
  return static_cast<float>(d);
}

glm::vec3 TuningReader::Vec3(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(field, "must be an array of three numbers");
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = Coordinate(v[static_cast<size_t>(i)], field + "[" + std::to_string(i) + "]");
  return out;
}

namespace {
bool ParseColor(const nlohmann::json& v, glm::vec4& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned long n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      const char c = s[i];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      n = n * 16 + static_cast<unsigned long>(d);
    }
    if (s.size() == 7) n = (n << 8) | 0xff;
    out = glm::vec4((n >> 24) & 0xff, (n >> 16) & 0xff, (n >> 8) & 0xff, n & 0xff) / 255.f;
    return true;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (const auto& c : v)
    if (!c.is_number() || !(c.get<double>() >= 0.0 && c.get<double>() <= 1.0)) return false;
  out = glm::vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f);
  return true;
}
}  // namespace

glm::vec4 TuningReader::Color(const std::string& field) const {
  glm::vec4 c;
  if (!ParseColor(Get(field), c)) Fail(field, "must be a colour: \"#rrggbb\" or [r, g, b(, a)] in 0..1");
  return c;
}

std::vector<glm::vec4> TuningReader::Colors(const std::string& field, size_t minCount) const {
  const auto& v = Get(field);
  if (!v.is_array() || v.size() < minCount)
    Fail(field, "must be an array of at least " + std::to_string(minCount) + " colours");
  std::vector<glm::vec4> out;
  for (size_t i = 0; i < v.size(); ++i) {
    glm::vec4 c;
    if (!ParseColor(v[i], c))
      Fail(field + "[" + std::to_string(i) + "]", "must be a colour: \"#rrggbb\" or [r, g, b(, a)] in 0..1");
    out.push_back(c);
  }
  return out;
}

std::vector<float> TuningReader::Floats(const std::string& field, size_t minCount) const {
  const auto& v = Get(field);
  if (!v.is_array() || v.size() < minCount)
    Fail(field, "must be an array of at least " + std::to_string(minCount) + " numbers");
  std::vector<float> out;
  for (size_t i = 0; i < v.size(); ++i) {
    out.push_back(Coordinate(v[i], field + "[" + std::to_string(i) + "]"));
  }
  return out;
}

TuningReader TuningReader::Section(const std::string& field) const {
  const auto& v = Get(field);
  if (!v.is_object()) Fail(field, "must be an object");
  TuningReader r(v, source_);
  r.prefix_ = prefix_ + field + ".";
  r.text_ = text_;
  return r;
}

// assets/ beside the running executable, when it holds the tuning files: a
// build copied with its assets to another machine finds them there.
std::string AssetsBesideExecutable() {
  std::string assets;
#if defined(__linux__)
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return assets;
  const std::string path(exe, static_cast<size_t>(n));
  assets = path.substr(0, path.rfind('/') + 1) + "assets";
  struct stat st;
  if (::stat((assets + "/tuning").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) assets.clear();
#endif
  return assets;
}

std::string AssetsDir() {
  if (const char* env = std::getenv("GEMSPIRE_ASSETS_DIR"); env && *env) return env;
  if (std::string beside = AssetsBesideExecutable(); !beside.empty()) return beside;
#ifdef GEMSPIRE_ASSETS_DIR
  return GEMSPIRE_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace gs
