// Fuzzes the preferences file's reader: whatever the text, it is damage or
// contents the store can hold, and writing those contents reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gs;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const PrefsText r = ReadPrefsText(text);
  if (!r.damage.empty()) {
    if (!r.contents.ints.empty() || !r.contents.floats.empty()) std::abort();
    return 0;
  }
  if (r.contents.version < 1 || !r.contents.kept.is_object()) std::abort();
  for (const auto& [key, value] : r.contents.floats) {
    if (!std::isfinite(value) || r.contents.ints.contains(key)) std::abort();
  }
  const std::string again = WritePrefsText(r.contents);
  if (again.size() > kMaxPrefsFileBytes) return 0;  // the store drops the kept fields then
  const PrefsText back = ReadPrefsText(again);
  if (!back.damage.empty() || back.flat || !back.dropped.empty()) std::abort();
  if (back.contents.version != r.contents.version || back.contents.ints != r.contents.ints ||
      back.contents.kept != r.contents.kept || back.contents.floats.size() != r.contents.floats.size())
    std::abort();
  for (const auto& [key, value] : r.contents.floats) {
    auto it = back.contents.floats.find(key);
    if (it == back.contents.floats.end() || it->second != value || std::signbit(it->second) != std::signbit(value))
      std::abort();
  }
  return 0;
}
