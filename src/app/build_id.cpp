/*
 * Settles on one string for the running executable and keeps it for the life of the process. On
 * Linux the program's ELF notes in memory are searched first, and the executable's file is hashed
 * when they give nothing. An empty string passed between the steps means that a source had no
 * answer, and only the last step turns it into a word.
 */
#include "app/build_id.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

namespace gs {

namespace {

std::string Hex(const unsigned char* bytes, size_t n) {
  std::string s;
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    s += two;
  }
  return s;
}

#if defined(__linux__)
// The first object dl_iterate_phdr reports is the executable itself.
int FromNotes(dl_phdr_info* info, size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    // Segment addresses in the headers are relative to where the object was loaded, so the load
    // address is added.
    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
    const unsigned char* end = p + ph.p_memsz;
    // Each note: its header, its name and its description, each padded to 4 bytes.
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof note);
      const unsigned char* name = p + sizeof note;
      // Rounds the name's size up to a multiple of 4: 4 stays 4, 5 becomes 8.
      const unsigned char* desc = name + ((note.n_namesz + 3u) & ~3u);
      if (desc + note.n_descsz > end) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        *out = Hex(desc, note.n_descsz);
        // A nonzero result stops dl_iterate_phdr, so no shared library is looked at.
        return 1;
      }
      p = desc + ((note.n_descsz + 3u) & ~3u);
    }
  }
  return 1;  // only the executable's own notes count
}
#endif

// FNV-1a over the executable's bytes.
std::string FromFile() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  if (!in) return {};
  uint64_t h = 0xcbf29ce484222325ull;
  char buffer[65536];
  // The last, short read fails but still leaves a count, so the tail is hashed too.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      h ^= static_cast<unsigned char>(buffer[i]);
      h *= 0x100000001b3ull;
    }
  }
  unsigned char bytes[8];
  // Highest byte first, whatever the machine's byte order.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(h >> (56 - 8 * i));
  return Hex(bytes, 8);
}

}  // namespace

std::string BuildId() {
  static const std::string id = [] {
    std::string s;
#if defined(__linux__)
    dl_iterate_phdr(FromNotes, &s);
#endif
    if (s.empty()) s = FromFile();
    return s.empty() ? std::string("unknown") : s;
  }();
  return id;
}

}  // namespace gs
