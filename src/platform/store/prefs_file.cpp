#include "platform/store/prefs_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace gs {

namespace {

using Json = nlohmann::json;

// Deeper than anything the store writes by far, and shallow enough that
// writing kept fields back (which recurses) is safe.
constexpr int kMaxDepth = 64;

std::optional<int> AsInt(const Json& v) {
  if (v.is_number_float()) {
    // 5.0 and 1e3 are the whole numbers they say.
    const double d = v.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  } else if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<float> AsFloat(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  // Up to half a step past the largest float still reads as the largest (its
  // shortest text, 3.40282347e+38, is such a number).
  constexpr float kLargest = std::numeric_limits<float>::max();
  const double step = static_cast<double>(kLargest) - static_cast<double>(std::nextafter(kLargest, 0.f));
  if (std::fabs(d) >= static_cast<double>(kLargest) + step / 2) return std::nullopt;
  if (std::fabs(d) > static_cast<double>(kLargest)) return d > 0 ? kLargest : -kLargest;
  return static_cast<float>(d);
}

// " (3000000000)": the value as the file has it, for the log line, cut short.
std::string Quoted(const Json& v) {
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return " (" + text + ")";
}

// Keys a section (or the flat form's top level) gives more than once. JSON
// keeps the last; a hand edit or a merge that left two is read as the larger,
// so that progress never goes down by a slip.
class DuplicateKeys {
 public:
  // Follows the parse: containers opened, keys met, numbers read.
  void Event(int depth, Json::parse_event_t event, const Json& parsed) {
    const auto d = static_cast<size_t>(depth);
    if (d + 2 > kinds_.size()) {
      kinds_.resize(d + 2, false);
      keys_.resize(d + 2);
    }
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        kinds_[d + 1] = event == Json::parse_event_t::object_start;
        break;
      case Json::parse_event_t::key:
        keys_[d] = parsed.get<std::string>();
        break;
      case Json::parse_event_t::value:
        if (parsed.is_number() && kinds_[d] && (d == 1 || (d == 2 && kinds_[1])))
          Count(d == 1 ? "" : keys_[1], keys_[d], parsed);
        break;
      default:
        break;
    }
  }

  // The larger value of every key seen twice, written over the last.
  void Apply(PrefsText& r) const {
    for (const auto& [where, seen] : seen_) {
      const auto& [section, key] = where;
      if (seen.count < 2 || (section.empty() != r.flat)) continue;
      r.duplicates.push_back((section.empty() ? "" : section + ".") + key + " is given " + std::to_string(seen.count) +
                             " times; the largest is kept");
      if (auto i = r.contents.ints.find(key); i != r.contents.ints.end() && section != "floats") {
        if (auto largest = AsInt(seen.largest)) i->second = *largest;
      } else if (auto f = r.contents.floats.find(key); f != r.contents.floats.end() && section != "ints") {
        if (auto largest = AsFloat(seen.largest)) f->second = *largest;
      }
    }
  }

 private:
  struct Seen {
    int count = 0;
    Json largest;
  };

  void Count(const std::string& section, const std::string& key, const Json& value) {
    if (section != "" && section != "ints" && section != "floats") return;
    Seen& seen = seen_[{section, key}];
    if (seen.count++ == 0 || value.get<double>() > seen.largest.get<double>()) seen.largest = value;
  }

  std::vector<bool> kinds_;  // by depth: whether the container holding that depth's values is an object
  std::vector<std::string> keys_;
  std::map<std::pair<std::string, std::string>, Seen> seen_;
};

void ReadInts(const Json& section, PrefsText& r) {
  for (const auto& [key, value] : section.items()) {
    if (auto i = AsInt(value)) {
      r.contents.ints[key] = *i;
    } else {
      r.dropped.push_back("ints." + key + " is not a 32-bit integer" + Quoted(value));
    }
  }
}

void ReadFloats(const Json& section, PrefsText& r) {
  for (const auto& [key, value] : section.items()) {
    if (r.contents.ints.contains(key)) {
      r.dropped.push_back("floats." + key + " is also an integer");
    } else if (auto f = AsFloat(value)) {
      r.contents.floats[key] = *f;
    } else {
      r.dropped.push_back("floats." + key + " is not a finite float" + Quoted(value));
    }
  }
}

void ReadFlat(const Json& doc, PrefsText& r) {
  r.flat = true;
  for (const auto& [key, value] : doc.items()) {
    if (key == "version") continue;
    if (const std::optional<int> i = AsInt(value)) {
      r.contents.ints[key] = *i;
    } else if (value.is_number_integer()) {
      r.dropped.push_back(key + " is not a 32-bit integer" + Quoted(value));
    } else if (value.is_number()) {
      if (auto f = AsFloat(value)) {
        r.contents.floats[key] = *f;
      } else {
        r.dropped.push_back(key + " is not a finite float" + Quoted(value));
      }
    } else {
      r.contents.kept[key] = value;
    }
  }
}

// The double with the fewest digits that reads back as `value`: 0.1f is
// written "0.1", not "0.10000000149011612" (the float widened as it is), so
// a file of many floats does not grow past the cap as it is saved again. A
// float is told apart from its neighbours by 9 digits at most; the widened
// double, which JSON's text keeps exactly, is the fallback.
double ShortestDouble(float value) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    const double d = std::strtod(text, nullptr);
    if (static_cast<float>(d) == value && std::signbit(d) == std::signbit(value)) return d;
  }
  return static_cast<double>(value);
}

}  // namespace

PrefsText ReadPrefsText(std::string_view text) {
  PrefsText r;
  auto damaged = [&](std::string why) {
    r.contents = PrefsContents{};
    r.dropped.clear();
    r.damage = std::move(why);
    return r;
  };
  if (text.size() > kMaxPrefsFileBytes) return damaged("larger than 1 MB");
  bool tooDeep = false;
  DuplicateKeys duplicates;
  const Json::parser_callback_t depthCheck = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kMaxDepth) tooDeep = true;
    if (!tooDeep) duplicates.Event(depth, event, parsed);
    return !tooDeep;
  };
  const Json doc = Json::parse(text, depthCheck, /*allow_exceptions=*/false);
  if (tooDeep) return damaged("nested too deeply");
  if (doc.is_discarded()) return damaged("not valid JSON");
  if (!doc.is_object()) return damaged("not a JSON object");
  if (auto v = doc.find("version"); v != doc.end()) {
    const std::optional<int> version = AsInt(*v);
    if (!version || *version < 1) return damaged("\"version\" is not a whole number of at least 1");
    r.contents.version = *version;
  }
  const auto ints = doc.find("ints");
  const auto floats = doc.find("floats");
  if (ints == doc.end() && floats == doc.end()) {
    ReadFlat(doc, r);
    duplicates.Apply(r);
    return r;
  }
  for (const auto& section : {ints, floats}) {
    if (section != doc.end() && !section->is_object()) return damaged("\"" + section.key() + "\" is not an object");
  }
  if (ints != doc.end()) ReadInts(*ints, r);
  if (floats != doc.end()) ReadFloats(*floats, r);
  for (const auto& [key, value] : doc.items()) {
    if (key != "version" && key != "ints" && key != "floats") r.contents.kept[key] = value;
  }
  duplicates.Apply(r);
  return r;
}

std::string WritePrefsText(const PrefsContents& contents) {
  Json doc = contents.kept.is_object() ? contents.kept : Json::object();
  doc["version"] = contents.version;
  doc["ints"] = Json::object();
  doc["floats"] = Json::object();
  for (const auto& [key, value] : contents.ints) doc["ints"][key] = value;
  for (const auto& [key, value] : contents.floats) doc["floats"][key] = ShortestDouble(value);
  std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // Kept fields read from a compact file can grow past the cap once indented.
  if (text.size() > kMaxPrefsFileBytes) text = doc.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  return text;
}

}  // namespace gs
