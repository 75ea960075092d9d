/*
 * Keeps each file's text beside the reader parsed from it, in one map shared by the whole process,
 * so the values handed out and the fingerprint come from the same bytes. Get and Fingerprint both
 * go through Load, which opens a file only when its path is not in the map yet.
 */
#include "game/scene/tuning_files.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace gs {

namespace {

struct File {
  std::string text;
  TuningReader reader;
};

std::map<std::string, File>& Read() {
  static std::map<std::string, File> files;
  return files;
}

const File& Load(const std::string& name) {
  const std::string path = AssetsDir() + "/tuning/" + name;
  auto& files = Read();
  if (auto it = files.find(path); it != files.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TuningError(path + ": cannot open the tuning file");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw TuningError(path + ": cannot read the tuning file");
  TuningReader reader = TuningReader::FromText(text.str(), path);
  // Reached only once parsing has succeeded, so a throw above leaves no entry. Map entries do not
  // move, so the reference returned stays good as others are added.
  return files.emplace(path, File{text.str(), std::move(reader)}).first->second;
}

// 64-bit FNV-1a: a fingerprint, not a guard against anyone making two files
// that print alike.
void Mix(uint64_t& h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  // The length closes each part, so that no two splits of the same bytes mix alike.
  for (int i = 0; i < 8; ++i) {
    // Lowest byte first: a length of 300 mixes in 44, 1, then six zeros.
    h ^= (bytes.size() >> (8 * i)) & 0xffu;
    h *= 0x100000001b3ull;
  }
}

}  // namespace

const std::vector<std::string>& TuningFiles::Names() {
  static const std::vector<std::string> names{"camera.json", "interface.json", "level.json"};
  return names;
}

const TuningReader& TuningFiles::Get(const std::string& name) { return Load(name).reader; }

std::string TuningFiles::Fingerprint() {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const std::string& name : Names()) {
    Mix(h, name);
    Mix(h, Load(name).text);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// Ends the life of every reader Get has returned; call Get again afterwards.
void TuningFiles::Forget() { Read().clear(); }

}  // namespace gs
