#pragma once
// What a run was made by: the game's code, the tuning files it ran on, and the
// machine the code was compiled for. A saved level (session_record.h) is
// continued only by the build that wrote it; a shared run replays on any
// build of the same game (code and tuning), and its end state is compared
// exactly only on the same machine kind, whose floating-point library it
// shares. Reports (balancing) print Text() to say what produced them.
//
// `code` is a hash of the simulation's sources (src/platform without its
// device backends, src/game), made at build time (cmake/code_identity.cmake):
// the native and WebAssembly builds of one checkout share it, and any edit
// changes it. `tuning` hashes every file of the tuning folder the game reads
// (AssetsDir()/tuning), name and bytes, as it is when first asked.
#include <cstdint>
#include <string>

namespace gs {

struct BuildFingerprint {
  uint64_t code = 0;
  uint64_t tuning = 0;
  std::string machine;  // "x86_64-gcc", "wasm32-clang", ...

  bool SameGame(const BuildFingerprint& o) const { return code == o.code && tuning == o.tuning; }
  bool operator==(const BuildFingerprint&) const = default;
  // "code 0123456789abcdef, tuning 0123456789abcdef, x86_64-gcc"
  std::string Text() const;
  // The three in one number.
  uint64_t Id() const;
};

// This executable's, computed once.
const BuildFingerprint& ThisBuild();
// The same with the tuning files of another folder (tests).
BuildFingerprint FingerprintWithTuning(const std::string& tuningDir);

}  // namespace gs
