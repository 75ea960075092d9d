/*
 * Works out what identifies a build: the code hash fixed at compile time, a hash of the tuning
 * files taken at run time, and a label for processor and compiler. FingerprintWithTuning gathers
 * the three and ThisBuild keeps them for the game's own folder. Text and Id turn a fingerprint
 * into a readable line or a single number.
 */
#include "game/runner/build_fingerprint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "code_identity.h"
#include "game/scene/tuning_reader.h"
#include "platform/core/hash64.h"

namespace gs {

namespace {

// Emscripten is tested first because its compiler defines __clang__ too.
const char* Machine() {
#if defined(__EMSCRIPTEN__)
  return "wasm32-clang";
#else
#if defined(__x86_64__)
#define GEMSPIRE_ARCH "x86_64"
#elif defined(__aarch64__)
#define GEMSPIRE_ARCH "aarch64"
#else
#define GEMSPIRE_ARCH "other"
#endif
#if defined(__clang__)
  return GEMSPIRE_ARCH "-clang";
#else
  return GEMSPIRE_ARCH "-gcc";
#endif
#endif
}

std::string Hex(uint64_t v) {
  char text[17];
  // Sixteen digits with leading zeros, then the terminator: 255 gives 00000000000000ff.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Every regular file of the folder, by name: its name and its bytes. A
// missing folder hashes as empty; the game refuses to start without it.
uint64_t HashFolder(const std::string& dir) {
  std::error_code ec;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  // A directory is listed in no fixed order, so without the sort equal folders could hash
  // differently.
  std::sort(names.begin(), names.end());
  Hash64 h;
  for (const std::string& name : names) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    h.Add(name).AddU64(text.size()).Add(text);
  }
  return h.Value();
}

}  // namespace

std::string BuildFingerprint::Text() const { return "code " + Hex(code) + ", tuning " + Hex(tuning) + ", " + machine; }

uint64_t BuildFingerprint::Id() const { return Hash64().AddU64(code).AddU64(tuning).Add(machine).Value(); }

BuildFingerprint FingerprintWithTuning(const std::string& tuningDir) {
  BuildFingerprint f;
  f.code = GEMSPIRE_CODE_IDENTITY;
  f.tuning = HashFolder(tuningDir);
  f.machine = Machine();
  return f;
}

const BuildFingerprint& ThisBuild() {
  // Built on the first call and kept, so later edits to the tuning files do not change it.
  static const BuildFingerprint build = FingerprintWithTuning(AssetsDir() + "/tuning");
  return build;
}

}  // namespace gs
