#include "platform/store/prefs_file.h"

#include <cmath>
#include <limits>
#include <optional>

namespace gs {

namespace {

using Json = nlohmann::json;

// Deeper than anything the store writes by far, and shallow enough that
// writing kept fields back (which recurses) is safe.
constexpr int kMaxDepth = 64;

std::optional<int> AsInt(const Json& v) {
  if (v.is_number_unsigned()) {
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
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

void ReadInts(const Json& section, PrefsText& r) {
  for (const auto& [key, value] : section.items()) {
    if (auto i = AsInt(value)) {
      r.contents.ints[key] = *i;
    } else {
      r.dropped.push_back("ints." + key + " is not a 32-bit integer");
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
      r.dropped.push_back("floats." + key + " is not a finite float");
    }
  }
}

void ReadFlat(const Json& doc, PrefsText& r) {
  r.flat = true;
  for (const auto& [key, value] : doc.items()) {
    if (key == "version") continue;
    if (value.is_number_integer()) {
      if (auto i = AsInt(value)) {
        r.contents.ints[key] = *i;
      } else {
        r.dropped.push_back(key + " is not a 32-bit integer");
      }
    } else if (value.is_number()) {
      if (auto f = AsFloat(value)) {
        r.contents.floats[key] = *f;
      } else {
        r.dropped.push_back(key + " is not a finite float");
      }
    } else {
      r.contents.kept[key] = value;
    }
  }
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
  const Json::parser_callback_t depthCheck = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) tooDeep = true;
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
  return r;
}

std::string WritePrefsText(const PrefsContents& contents) {
  Json doc = contents.kept.is_object() ? contents.kept : Json::object();
  doc["version"] = contents.version;
  doc["ints"] = Json::object();
  doc["floats"] = Json::object();
  for (const auto& [key, value] : contents.ints) doc["ints"][key] = value;
  // A float widens to double exactly, and JSON's double text reads back to
  // that same double, so the float comes back bit for bit.
  for (const auto& [key, value] : contents.floats) doc["floats"][key] = static_cast<double>(value);
  std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // Kept fields read from a compact file can grow past the cap once indented.
  if (text.size() > kMaxPrefsFileBytes) text = doc.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  return text;
}

}  // namespace gs
