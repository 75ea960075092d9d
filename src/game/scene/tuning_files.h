#pragma once
// The tuning files (assets/tuning/*.json), read once per process. Every scene
// the process builds, each level of a window's session and each run of a
// balancing sweep, plays with the values the first build read: an edit made
// while the game runs, or a file caught half saved, changes nothing under a
// game or a sweep already going, and the sweep's fingerprint says exactly what
// it played with. A file is read on first use, from AssetsDir(), and kept by
// its path.
#include <string>
#include <vector>

#include "game/scene/tuning_reader.h"

namespace gs {

class TuningFiles {
 public:
  // The files, in the order the fingerprint takes them.
  static const std::vector<std::string>& Names();
  // The reader of the tuning file `name` ("level.json"); throws TuningError
  // naming the file when it cannot be read or is not a JSON object, and then
  // keeps nothing, so a later call reads it again.
  static const TuningReader& Get(const std::string& name);
  // 16 hexadecimal digits that change with any byte of any of the files (FNV-1a
  // over each file's name and text; the folder they were read from is left
  // out, so a copy of them fingerprints the same). Reads what is not read yet;
  // throws as Get does.
  static std::string Fingerprint();
  // Forgets every file read (for tests that edit a file in place).
  static void Forget();
};

}  // namespace gs
