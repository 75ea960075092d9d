#pragma once
// A level as it has been played so far, in a form another process can play
// again to the same state: the build that played it, everything the scene
// started from, every input event since with its frame, and a checksum of the
// game state at the frame it was written. The one mechanism behind a level
// that survives the process being killed (saved beside prefs.json and
// continued on the next start) and a run shared as a link (run_link.h).
//
// What a scene starts from is more than its level: the game's random source
// as it stood (earlier levels of the same run drew from it), the clock and
// the point of the frame the scene was loaded at (World::SceneStart), the
// followed finger, the screen, and the preferences store, which the level
// then writes (coins, the won level's pay): a replay starts from the store as
// it was and so writes the same values again, never twice.
//
// The file: "GSR" and a format version byte, then a zlib stream
// (zlib_codec.h) of the body: fixed-size little-endian numbers, LEB128
// varints and length-prefixed strings in a fixed order. It is the least
// trusted input the game reads: DecodeRecord caps its size and what it
// unpacks to, checks every field's range and refuses trailing bytes, and
// names what is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/runner/build_fingerprint.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/touch_event.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace gs {

struct RecordedScreen {
  glm::ivec2 size{1080, 1920};
  float pixelRatio = 1.f;
  SafeAreaInsets insets;
  bool operator==(const RecordedScreen&) const = default;
};

// The screen the scene was laid out on from `frame` on (before that frame's
// input). A record's first is the one the scene was built on.
struct ScreenChange {
  int64_t frame = 0;
  RecordedScreen screen;
};

struct SessionRecord {
  static constexpr uint8_t kVersion = 1;
  // As stored (and in a link, before base64): a long level of constant
  // dragging stays far below; the preferences file's cap is 1 MB.
  static constexpr size_t kMaxFileBytes = 256 * 1024;
  static constexpr size_t kMaxBodyBytes = 2 * 1024 * 1024;  // what the stream may unpack to
  static constexpr size_t kMaxEvents = 250000;
  static constexpr size_t kMaxScreenChanges = 1000;
  static constexpr size_t kMaxPrefs = 1000;
  static constexpr size_t kMaxName = 64;  // a key, a widget name, the machine
  static constexpr int64_t kMaxFrame = int64_t{1} << 40;

  BuildFingerprint build;
  int level = 1;          // the level the scene plays
  int replayedLevel = 0;  // the earlier level chosen on the levels screen, or 0
  Random::State random{};
  Random::State visualRandom{};
  World::SceneStart start;
  UiSystem::Pointer pointer;
  std::vector<Prefs::Entry> prefs;    // the store as the scene started
  std::vector<ScreenChange> screens;  // the first at start.frame
  std::vector<TouchEvent> events;     // in delivery order, frames from start.frame up to frame - 1
  int64_t frame = 0;                  // World::FrameCount() when written: the replay stops there
  uint64_t checksum = 0;              // StateChecksum() then
};

std::string EncodeRecord(const SessionRecord& record);

struct RecordRead {
  std::optional<SessionRecord> record;
  std::string error;  // what is wrong, when there is no record
};
RecordRead DecodeRecord(std::string_view bytes);

}  // namespace gs
