/*
 * Turns a SessionRecord into bytes and back. EncodeRecord puts the fields through a Writer,
 * compresses them and sets the magic and version in front. DecodeRecord checks those, unpacks
 * under a cap and lets ReadBody pull the fields from a Reader. No field carries a tag, so ReadBody
 * must take them in the exact order and width EncodeRecord wrote them, and a change to one side
 * needs the same change to the other.
 */
#include "game/runner/session_record.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/core/zlib_codec.h"

namespace gs {

namespace {

constexpr char kMagic[3] = {'G', 'S', 'R'};

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Seven bits a byte, lowest group first, with the high bit set while more follow. 300 gives AC
  // 02: the low seven bits 2C with 80 added, then 300 >> 7 = 2. Zero still writes one byte.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2,
  // 3. Without it -1 would take ten bytes.
  void SignedVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Text(std::string_view s) {
    Var(s.size());
    out_.append(s);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Thrown for bad input by Reader and the Read functions. The message is a clause like "it ends
// before the level", which DecodeRecord passes on as its error.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Holds a view, not a copy, so the bytes must outlive it. The `what` argument of its methods names
// the field for the error text.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  uint8_t U8(const char* what) {
    if (pos_ >= in_.size()) throw Damaged(std::string("it ends before ") + what);
    return static_cast<uint8_t>(in_[pos_++]);
  }
  uint32_t U32(const char* what) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{U8(what)} << (8 * i);
    return v;
  }
  uint64_t U64(const char* what) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{U8(what)} << (8 * i);
    return v;
  }
  uint64_t Var(const char* what, uint64_t max) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = U8(what);
      // Nine bytes carry 63 bits, which leaves one for the tenth. A tenth byte above 1 holds bits
      // that would be lost or asks for an eleventh, so it is refused.
      if (shift == 63 && b > 1) throw Damaged(std::string(what) + " is out of range");
      v |= uint64_t{b & 0x7fu} << shift;
      if (!(b & 0x80)) break;
      if (shift >= 63) throw Damaged(std::string(what) + " is out of range");
    }
    if (v > max) throw Damaged(std::string(what) + " is out of range");
    return v;
  }
  int64_t SignedVar(const char* what, int64_t min, int64_t max) {
    const uint64_t z = Var(what, std::numeric_limits<uint64_t>::max());
    // Undoes the folding in Writer::SignedVar: for z = 3, z >> 1 is 1 and the mask is -1, and 1 ^
    // -1 gives -2.
    const int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    if (v < min || v > max) throw Damaged(std::string(what) + " is out of range");
    return v;
  }
  float F32(const char* what, float min, float max) {
    const uint32_t bits = U32(what);
    float v;
    std::memcpy(&v, &bits, 4);
    // NaN compares false with both bounds and would slip through, hence the isfinite test.
    if (!std::isfinite(v) || v < min || v > max) throw Damaged(std::string(what) + " is out of range");
    return v;
  }
  bool Bool(const char* what) {
    const uint8_t b = U8(what);
    if (b > 1) throw Damaged(std::string(what) + " is out of range");
    return b == 1;
  }
  // 1 to kMaxName bytes, each allowed by `ok`.
  std::string Text(const char* what, bool (*ok)(char)) {
    const size_t n = Var(what, SessionRecord::kMaxName);
    // pos_ is at most in_.size(), so the subtraction cannot wrap, and n is known to fit before
    // pos_ moves.
    if (n == 0 || n > in_.size() - pos_) throw Damaged(std::string(what) + " is cut short or empty");
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    for (const char c : s)
      if (!ok(c)) throw Damaged(std::string(what) + " holds a character it may not");
    return s;
  }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

// Bytes from 0x80 up fail whether char is signed (then negative) or unsigned.
bool Printable(char c) { return c >= 0x20 && c < 0x7f; }
bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// Down, Move, Up and Cancel carry a finger and a place; a press and the back
// key a name; the player's absence nothing.
bool IsTouch(TouchEvent::Type t) {
  return t == TouchEvent::Type::Down || t == TouchEvent::Type::Move || t == TouchEvent::Type::Up ||
         t == TouchEvent::Type::Cancel;
}

constexpr float kMaxCoordinate = 100000.f;  // a touch may lie off the screen, not this far
constexpr int kMaxScreen = 16384;
// SessionRecorder::Observe turns away higher fingers with its own literal 63. The two must change
// together, or a recorded touch might not read back.
constexpr int kMaxFinger = 63;

void WriteRandom(Writer& w, const Random::State& s) {
  for (const uint32_t word : s.words) w.U32(word);
}

Random::State ReadRandom(Reader& r, const char* what) {
  Random::State s{};
  for (uint32_t& word : s.words) word = r.U32(what);
  if (!(s.words[0] | s.words[1] | s.words[2] | s.words[3])) throw Damaged(std::string(what) + " is all zero");
  return s;
}

void WriteScreen(Writer& w, const RecordedScreen& s) {
  w.Var(static_cast<uint64_t>(s.size.x));
  w.Var(static_cast<uint64_t>(s.size.y));
  w.F32(s.pixelRatio);
  for (const float v : {s.insets.left, s.insets.top, s.insets.right, s.insets.bottom}) w.F32(v);
}

RecordedScreen ReadScreen(Reader& r) {
  RecordedScreen s;
  s.size.x = static_cast<int>(r.Var("the screen's width", kMaxScreen));
  s.size.y = static_cast<int>(r.Var("the screen's height", kMaxScreen));
  if (s.size.x < 1 || s.size.y < 1) throw Damaged("the screen's size is out of range");
  s.pixelRatio = r.F32("the screen's pixel ratio", 0.1f, 16.f);
  for (float* v : {&s.insets.left, &s.insets.top, &s.insets.right, &s.insets.bottom})
    *v = r.F32("a safe-area inset", 0.f, static_cast<float>(kMaxScreen));
  return s;
}

SessionRecord ReadBody(Reader& r) {
  SessionRecord rec;
  rec.build.code = r.U64("the build's code");
  rec.build.tuning = r.U64("the build's tuning");
  rec.build.machine = r.Text("the build's machine", NameChar);
  constexpr uint64_t kMaxInt = std::numeric_limits<int>::max();
  rec.level = static_cast<int>(r.Var("the level", kMaxInt));
  if (rec.level < 1) throw Damaged("the level is out of range");
  rec.replayedLevel = static_cast<int>(r.Var("the replayed level", kMaxInt));
  rec.random = ReadRandom(r, "the game's random source");
  rec.visualRandom = ReadRandom(r, "the effects' random source");
  const uint8_t way = r.U8("the scene's start");
  // The raw byte is tested before the cast, so a Way with a value above kAtFrameEnd needs this
  // bound moved. Event kinds depend on Away in the same manner.
  if (way > static_cast<uint8_t>(World::SceneStart::Way::kAtFrameEnd)) throw Damaged("the scene's start is unknown");
  rec.start.way = static_cast<World::SceneStart::Way>(way);
  rec.start.frame = static_cast<int64_t>(r.Var("the scene's first frame", SessionRecord::kMaxFrame));
  rec.pointer.position.x = r.F32("the pointer", -kMaxCoordinate, kMaxCoordinate);
  rec.pointer.position.y = r.F32("the pointer", -kMaxCoordinate, kMaxCoordinate);
  rec.pointer.down = r.Bool("the pointer's press");
  rec.pointer.finger = static_cast<int>(r.Var("the pointer's finger", kMaxFinger));

  const size_t prefs = r.Var("the number of stored values", SessionRecord::kMaxPrefs);
  for (size_t i = 0; i < prefs; ++i) {
    Prefs::Entry e;
    e.key = r.Text("a stored key", Printable);
    // Strictly rising keys also rule out duplicates. EncodeRecord writes the entries as they
    // stand, without sorting, so they must be in this order already.
    if (i > 0 && !(rec.prefs.back().key < e.key)) throw Damaged("the stored keys are not in order");
    if (r.Bool("a stored value's kind"))
      e.value = r.F32("a stored float", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    else
      e.value = static_cast<int>(r.SignedVar("a stored integer", std::numeric_limits<int>::min(), kMaxInt));
    rec.prefs.push_back(std::move(e));
  }

  const size_t screens = r.Var("the number of screens", SessionRecord::kMaxScreenChanges);
  if (screens == 0) throw Damaged("it has no screen");
  int64_t last = rec.start.frame;
  for (size_t i = 0; i < screens; ++i) {
    ScreenChange c;
    // Frames are stored as steps from the one before: a start at 100 with screens at 100 and 250
    // holds 0 and 150. The sum has no cap here; the test against rec.frame at the end bounds it.
    c.frame = last + static_cast<int64_t>(r.Var("a screen's frame", SessionRecord::kMaxFrame));
    if (i == 0 && c.frame != rec.start.frame) throw Damaged("its first screen is not the scene's");
    // The second screen may share the first one's frame, because FollowScreen keeps the screen the
    // scene was built on and adds the change after it.
    if (i > 1 && c.frame == last) throw Damaged("two screens start in one frame");
    c.screen = ReadScreen(r);
    last = c.frame;
    rec.screens.push_back(c);
  }

  const size_t events = r.Var("the number of events", SessionRecord::kMaxEvents);
  rec.events.reserve(events);
  last = rec.start.frame;
  for (size_t i = 0; i < events; ++i) {
    TouchEvent e;
    e.frame = last + static_cast<int64_t>(r.Var("an event's frame", SessionRecord::kMaxFrame));
    // Tested at each event, so `last` stays within 2^40 and the next sum cannot overflow. A step
    // of 0 is fine: several events may fall in one frame.
    if (e.frame > SessionRecord::kMaxFrame) throw Damaged("an event's frame is out of range");
    const uint8_t kind = r.U8("an event");
    if (kind > static_cast<uint8_t>(TouchEvent::Type::Away)) throw Damaged("an event is of no known kind");
    e.type = static_cast<TouchEvent::Type>(kind);
    if (IsTouch(e.type)) {
      e.finger = static_cast<int>(r.Var("an event's finger", kMaxFinger));
      e.position.x = r.F32("a touch", -kMaxCoordinate, kMaxCoordinate);
      e.position.y = r.F32("a touch", -kMaxCoordinate, kMaxCoordinate);
    } else if (e.type != TouchEvent::Type::Away) {
      e.name = r.Text("a pressed widget's or key's name", NameChar);
    }
    last = e.frame;
    rec.events.push_back(std::move(e));
  }
  rec.frame = last + static_cast<int64_t>(r.Var("the last frame", SessionRecord::kMaxFrame));
  if (rec.frame > SessionRecord::kMaxFrame) throw Damaged("the last frame is out of range");
  // Steps cannot be negative, so equality is the one way to fail here. With no events the record
  // may end on the frame it started.
  if (!rec.events.empty() && rec.frame == rec.events.back().frame) throw Damaged("an event comes after its end");
  if (rec.screens.back().frame > rec.frame) throw Damaged("a screen comes after its end");
  rec.checksum = r.U64("the checksum");
  if (!r.AtEnd()) throw Damaged("it goes on past its end");
  return rec;
}

}  // namespace

// Checks no ranges, so the record must be within the limits already: a negative level, for
// instance, is cast to a huge varint that ReadBody then refuses.
std::string EncodeRecord(const SessionRecord& rec) {
  Writer w;
  w.U64(rec.build.code);
  w.U64(rec.build.tuning);
  w.Text(rec.build.machine);
  w.Var(static_cast<uint64_t>(rec.level));
  w.Var(static_cast<uint64_t>(rec.replayedLevel));
  WriteRandom(w, rec.random);
  WriteRandom(w, rec.visualRandom);
  w.U8(static_cast<uint8_t>(rec.start.way));
  w.Var(static_cast<uint64_t>(rec.start.frame));
  w.F32(rec.pointer.position.x);
  w.F32(rec.pointer.position.y);
  w.U8(rec.pointer.down ? 1 : 0);
  w.Var(static_cast<uint64_t>(rec.pointer.finger));
  w.Var(rec.prefs.size());
  for (const Prefs::Entry& e : rec.prefs) {
    w.Text(e.key);
    if (const float* f = std::get_if<float>(&e.value)) {
      w.U8(1);
      w.F32(*f);
    } else {
      w.U8(0);
      w.SignedVar(std::get<int>(e.value));
    }
  }
  w.Var(rec.screens.size());
  int64_t last = rec.start.frame;
  for (const ScreenChange& c : rec.screens) {
    w.Var(static_cast<uint64_t>(c.frame - last));
    WriteScreen(w, c.screen);
    last = c.frame;
  }
  w.Var(rec.events.size());
  // Events count from the scene's start again, not from the last screen. The two lists are
  // separate chains, and ReadBody resets at the same point.
  last = rec.start.frame;
  for (const TouchEvent& e : rec.events) {
    w.Var(static_cast<uint64_t>(e.frame - last));
    w.U8(static_cast<uint8_t>(e.type));
    if (IsTouch(e.type)) {
      w.Var(static_cast<uint64_t>(e.finger));
      w.F32(e.position.x);
      w.F32(e.position.y);
    } else if (e.type != TouchEvent::Type::Away) {
      w.Text(e.name);
    }
    last = e.frame;
  }
  w.Var(static_cast<uint64_t>(rec.frame - last));
  w.U64(rec.checksum);
  std::string file(kMagic, sizeof kMagic);
  file.push_back(static_cast<char>(SessionRecord::kVersion));
  file += ZlibCompress(w.Take());
  return file;
}

RecordRead DecodeRecord(std::string_view bytes) {
  RecordRead result;
  if (bytes.size() > SessionRecord::kMaxFileBytes) {
    result.error = "it is larger than " + std::to_string(SessionRecord::kMaxFileBytes / 1024) + " KB";
    return result;
  }
  // The length test comes first so that bytes[3] exists below. With exactly four bytes, substr(4)
  // is an empty view, not an exception.
  if (bytes.size() < 4 || bytes.substr(0, 3) != std::string_view(kMagic, 3)) {
    result.error = "it is not a record of a level";
    return result;
  }
  if (static_cast<uint8_t>(bytes[3]) != SessionRecord::kVersion) {
    result.error = "it is in format " + std::to_string(static_cast<uint8_t>(bytes[3])) + ", this build reads " +
                   std::to_string(SessionRecord::kVersion);
    return result;
  }
  // `body` owns the unpacked bytes that the Reader views, so it has to stay alive through
  // ReadBody.
  const std::optional<std::string> body = ZlibDecompress(bytes.substr(4), SessionRecord::kMaxBodyBytes);
  if (!body) {
    result.error = "its compressed data is damaged";
    return result;
  }
  try {
    Reader r(*body);
    result.record = ReadBody(r);
  } catch (const Damaged& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace gs
