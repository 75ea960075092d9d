#pragma once
// The text of the preferences file, read and written apart from the store so
// the format can be checked (and fuzzed) as text alone.
//
//   {"version": 1, "ints": {"Level": 3, "Money": 12}, "floats": {"ProgressWidth": 600.0}}
//
// "version" is the format's number, for a later release to migrate by. A file
// without it is version 1. A file of a newer version is read all the same (the
// sections this release knows) and keeps its number.
//
// Top-level fields other than these three are kept as they were and written
// back, so a later release's additions survive a save by this one.
//
// A file with neither section is the flat form a hand edit tends to produce,
// {"Level": 5, "Money": 9, "ProgressWidth": 600.5}: its whole numbers (5, 5.0,
// 1e3) are read as ints and its other numbers as floats; fields that are not
// numbers are kept. In "ints" too, 5.0 and 1e3 are the integers they say.
//
// A key given twice in a section (or in the flat form) is read as the larger
// of its values and named in `duplicates`.
//
// Damage is text that is not such a file: not JSON, nested absurdly deep, not
// an object, a section or the version of the wrong kind, or longer than
// kMaxPrefsFileBytes. A single entry a section cannot hold (a string among the
// ints, a number out of range) is left out and named in `dropped`: the store
// then keeps the file aside before it saves over it.
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

inline constexpr int kPrefsFormatVersion = 1;
// Six small values take under 200 bytes; a file past a megabyte is not ours.
inline constexpr size_t kMaxPrefsFileBytes = size_t{1} << 20;

struct PrefsContents {
  int version = kPrefsFormatVersion;
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, float, std::less<>> floats;
  nlohmann::json kept = nlohmann::json::object();  // fields this release does not know
};

struct PrefsText {
  PrefsContents contents;
  std::string damage;                   // why the text is not a preferences file; empty when it is one
  std::vector<std::string> dropped;     // one line per entry left out: "ints.Half is not a 32-bit integer (2.5)"
  std::vector<std::string> duplicates;  // one line per key given twice: "ints.Level is given 2 times; ..."
  bool flat = false;                    // read from the flat form
};

PrefsText ReadPrefsText(std::string_view text);
// A file ReadPrefsText reads back to the same contents, as long as it is
// within kMaxPrefsFileBytes (indented, or on one line when that is too long).
std::string WritePrefsText(const PrefsContents& contents);

}  // namespace gs
