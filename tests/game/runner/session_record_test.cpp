// The session record and the link that carries it are the least trusted
// input the game reads: what the recorder writes reads back the same, and
// anything else (cut short, too big, a field out of its range, bytes after
// its end, a link with a stray character) is refused with a reason and
// never half read.
#include "game/runner/session_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/runner/run_link.h"
#include "platform/core/zlib_codec.h"

namespace gs {
namespace {

// A valid record with its fields filled in, which the refusal cases below each spoil in one place.
// They reach into it by index, such as events[3] for the named press and prefs[2] for the float,
// so new entries belong at the end of a list, and must themselves be valid.
SessionRecord Sample() {
  SessionRecord r;
  r.build = ThisBuild();
  r.level = 42;
  r.replayedLevel = 7;
  // The two random sources hold different words, so a reader that swapped them would be caught.
  r.random = {{1, 2, 3, 4}};
  r.visualRandom = {{5, 6, 7, 8}};
  r.start = {World::SceneStart::Way::kDuringInput, 1200};
  // The fractions are exact in binary, so the positions can be compared with plain equality after
  // the round trip.
  r.pointer = {{540.5f, 1500.25f}, true, 2};
  // The keys stand in sorted order, which the reader insists on. The values cover a positive whole
  // number, a negative one and a float.
  r.prefs = {{"Level", 42}, {"Money", -3}, {"ProgressWidth", 600.5f}};
  // The first screen starts at the scene's own first frame, 1200. The second is the same phone
  // turned on its side at frame 1300.
  r.screens = {{1200, {{1170, 2532}, 3.f, {0.f, 141.f, 0.f, 102.f}}},
               {1300, {{2532, 1170}, 3.f, {141.f, 0.f, 141.f, 63.f}}}};
  // Frames never go down, but two events may share one, as at 1250. The values reach toward the
  // limits: finger 63 is accepted where 64 is refused, and a touch may lie outside the screen,
  // here at -30 and 99999.
  r.events = {TouchEvent::Down(1200, {10.5f, 20.f}, 1),
              TouchEvent::Move(1201, {-30.f, 99999.f}, 1),
              TouchEvent::Up(1250, {0.f, 0.f}, 1),
              TouchEvent::Press(1250, "pauseButton"),
              TouchEvent::Cancel(1260, {5.f, 6.f}, 63),
              TouchEvent::BackKey(1270, "history"),
              TouchEvent::Away(1280)};
  // The end lies past the last event, at 1280; an event on the end frame itself is refused.
  r.frame = 1400;
  // All eight bytes differ, so one lost or out of place changes the number.
  r.checksum = 0x0123456789abcdefull;
  return r;
}

// Fields are compared one by one so that a failure names the field. A field added to the record
// needs a line here, or its loss in the round trip goes unnoticed.
void ExpectSame(const SessionRecord& a, const SessionRecord& b) {
  EXPECT_EQ(a.build, b.build);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.replayedLevel, b.replayedLevel);
  EXPECT_EQ(a.random, b.random);
  EXPECT_EQ(a.visualRandom, b.visualRandom);
  EXPECT_EQ(a.start, b.start);
  EXPECT_EQ(a.pointer.position, b.pointer.position);
  EXPECT_EQ(a.pointer.down, b.pointer.down);
  EXPECT_EQ(a.pointer.finger, b.pointer.finger);
  // The loop indexes both lists by the first one's size, so the sizes must agree first. A failed
  // ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(a.prefs.size(), b.prefs.size());
  for (size_t i = 0; i < a.prefs.size(); ++i) {
    EXPECT_EQ(a.prefs[i].key, b.prefs[i].key);
    EXPECT_EQ(a.prefs[i].value, b.prefs[i].value);
  }
  ASSERT_EQ(a.screens.size(), b.screens.size());
  for (size_t i = 0; i < a.screens.size(); ++i) {
    EXPECT_EQ(a.screens[i].frame, b.screens[i].frame);
    EXPECT_EQ(a.screens[i].screen, b.screens[i].screen);
  }
  ASSERT_EQ(a.events.size(), b.events.size());
  for (size_t i = 0; i < a.events.size(); ++i) {
    EXPECT_EQ(a.events[i].type, b.events[i].type);
    EXPECT_EQ(a.events[i].frame, b.events[i].frame);
    EXPECT_EQ(a.events[i].position, b.events[i].position);
    EXPECT_EQ(a.events[i].finger, b.events[i].finger);
    EXPECT_EQ(a.events[i].name, b.events[i].name);
  }
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.checksum, b.checksum);
}

TEST(SessionRecord, ReadsBackWhatItWrites) {
  const SessionRecord r = Sample();
  const RecordRead read = DecodeRecord(EncodeRecord(r));
  ASSERT_TRUE(read.record) << read.error;
  ExpectSame(*read.record, r);

  SessionRecord bare = Sample();  // a scene just begun: no input yet, no store
  bare.prefs.clear();
  bare.events.clear();
  // One screen has to stay, as a record without any is refused. The one dropped began at frame
  // 1300, after the end set below.
  bare.screens.resize(1);
  // The end may equal the start, 1200, as long as no event sits on that frame.
  bare.frame = bare.start.frame;
  const RecordRead none = DecodeRecord(EncodeRecord(bare));
  ASSERT_TRUE(none.record) << none.error;
  ExpectSame(*none.record, bare);
}

// The record's body as written, and a file around any body.
std::string BodyOf(const SessionRecord& r) { return *ZlibDecompress(EncodeRecord(r).substr(4), 1 << 22); }
// The head is four bytes, three letters and the format number, and BodyOf cuts off the same four.
// Packing the altered body afresh gives it a correct zlib check value, so the refusal has to come
// from reading the body itself.
std::string FileOf(const std::string& body) { return std::string("GSR\x01", 4) + ZlibCompress(body); }

// Most cases change one thing in a record that the test above shows to be readable, so that change
// is what gets it refused.
TEST(SessionRecord, RefusesWhatItWouldNotWrite) {
  // Static, so that the lambdas can use it without capturing it.
  static const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::function<std::string()> bytes;
  } cases[] = {
      {"nothing", [] { return std::string(); }},
      {"another kind of file", [] { return std::string("{\"ints\": {}}"); }},
      {"a newer format", [] { return "GSR\x02" + EncodeRecord(Sample()).substr(4); }},
      {"cut short", [] { return EncodeRecord(Sample()).substr(0, 30); }},
      {"a flipped byte",
       [] {
         std::string b = EncodeRecord(Sample());
         // One bit changes in the middle of the file, well past the head and inside the packed
         // body.
         b[b.size() / 2] ^= 0x40;
         return b;
       }},
      {"bytes after its end", [] { return FileOf(BodyOf(Sample()) + "x"); }},
      {"a body cut short",
       [] {
         const std::string body = BodyOf(Sample());
         // The body loses its last three bytes before it is packed, so the zlib stream is whole
         // and only the record's reader can notice.
         return FileOf(body.substr(0, body.size() - 3));
       }},
      {"larger than a record may be", [] { return EncodeRecord(Sample()) + std::string(300 * 1024, 'x'); }},
      {"a body that unpacks past its cap", [] { return FileOf(std::string(SessionRecord::kMaxBodyBytes + 1, 0)); }},
      {"level 0",
       [] {
         SessionRecord r = Sample();
         r.level = 0;
         return EncodeRecord(r);
       }},
      {"a random source of zeros",
       [] {
         SessionRecord r = Sample();
         r.random = {{0, 0, 0, 0}};
         return EncodeRecord(r);
       }},
      {"a scene started from a step",
       [] {
         SessionRecord r = Sample();
         r.start.way = World::SceneStart::Way::kElsewhere;
         return EncodeRecord(r);
       }},
      {"a finger past the last",
       [] {
         SessionRecord r = Sample();
         // One past the highest finger. The pointer and the events each carry a finger, so each
         // has its own case.
         r.pointer.finger = 64;
         return EncodeRecord(r);
       }},
      {"a touch's finger past the last",
       [] {
         SessionRecord r = Sample();
         r.events[4].finger = 64;
         return EncodeRecord(r);
       }},
      {"a touch far off any screen",
       [] {
         SessionRecord r = Sample();
         // A finite number, but too far out; the sample's 99999 still passes, so the limit lies
         // between the two.
         r.events[1].position.x = 1e6f;
         return EncodeRecord(r);
       }},
      {"a touch that is not a number",
       [] {
         SessionRecord r = Sample();
         // Comparisons with NaN are false, so a check that only asks whether a value is too small
         // or too large would let it through.
         r.events[1].position.y = nan;
         return EncodeRecord(r);
       }},
      {"a widget name with a space",
       [] {
         SessionRecord r = Sample();
         r.events[3].name = "pause button";
         return EncodeRecord(r);
       }},
      {"an event at its last frame",
       [] {
         SessionRecord r = Sample();
         // The end moves back from 1400 to 1280, the frame of the last event.
         r.frame = r.events.back().frame;
         return EncodeRecord(r);
       }},
      {"a screen of no pixels",
       [] {
         SessionRecord r = Sample();
         // Only the second screen's height is zero, so checking widths alone, or just the first
         // screen, would miss it.
         r.screens[1].screen.size.y = 0;
         return EncodeRecord(r);
       }},
      {"a pixel ratio of 0",
       [] {
         SessionRecord r = Sample();
         r.screens[0].screen.pixelRatio = 0.f;
         return EncodeRecord(r);
       }},
      {"no screen",
       [] {
         SessionRecord r = Sample();
         r.screens.clear();
         return EncodeRecord(r);
       }},
      {"stored keys out of order",
       [] {
         SessionRecord r = Sample();
         std::swap(r.prefs[0], r.prefs[1]);
         return EncodeRecord(r);
       }},
      {"a stored float that is not a number",
       [] {
         SessionRecord r = Sample();
         r.prefs[2].value = nan;
         return EncodeRecord(r);
       }},
      {"a stored key of 65 characters",
       [] {
         SessionRecord r = Sample();
         // One letter and 64 more make 65. The Z keeps the key sorted after Money, so its length
         // is the only thing wrong.
         r.prefs[2].key = "Z" + std::string(64, 'k');
         return EncodeRecord(r);
       }},
  };
  // A refusal must give both no record and a reason. EXPECT lets the remaining cases run after a
  // failure.
  for (const auto& c : cases) {
    const RecordRead read = DecodeRecord(c.bytes());
    EXPECT_FALSE(read.record) << c.what;
    EXPECT_FALSE(read.error.empty()) << c.what;
  }
}

TEST(RunLink, Base64UrlRoundTripsEveryByteAndLength) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Base64 works in groups of three bytes, so lengths 0 to 6 meet each possible remainder at least
  // twice.
  for (size_t n = 0; n <= 6; ++n) {
    const std::string bytes = all.substr(250 - n, n);
    const std::string text = Base64UrlEncode(bytes);
    // The URL alphabet has - and _ in place of + and /, and no = padding.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(Base64UrlDecode(text), bytes) << n;
  }
  EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(all)), all);
  // The bits 11111011 11111111 split into 62, 63 and, filled with two zero bits, 60, which are the
  // characters -, _ and 8.
  EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
  // A single character left over, as in "a" and "abcde", carries six bits, too few for a byte.
  for (const char* bad : {"ab+c", "ab/c", "abc=", "a", "abcde", "-_9"})  // "-_9": bits past the last byte
    EXPECT_FALSE(Base64UrlDecode(bad)) << bad;
}

TEST(RunLink, FindsTheRunInAnyFormOfTheLink) {
  const std::string bytes = EncodeRecord(Sample());
  // The address already has a query and a fragment: the query must stay, and the run takes the old
  // fragment's place.
  const std::string link = MakeRunLink("https://example.org/play/?x=1#old", bytes);
  EXPECT_EQ(link.rfind("https://example.org/play/?x=1#run=", 0), 0u);
  const std::string code = link.substr(link.find("#run=") + 5);
  // A player may paste the whole link, the bare code or the code with its name, and a later
  // parameter after the code must not spoil it.
  for (const std::string& given : {link, code, "run=" + code, link + "&later=1"}) {
    const RunLinkRead read = ParseRunLink(given);
    EXPECT_EQ(read.bytes, bytes) << given.substr(0, 40) << " " << read.error;
  }
  // The long code uses only valid characters. Four of them make three bytes, so it would decode to
  // one and a half times the largest file, and its size alone is reason to refuse it.
  for (const std::string& bad : {std::string("https://example.org/#run="), std::string("#run=ab+"),
                                 "run=" + std::string(SessionRecord::kMaxFileBytes * 2, 'A')}) {
    const RunLinkRead read = ParseRunLink(bad);
    EXPECT_FALSE(read.bytes);
    EXPECT_FALSE(read.error.empty());
  }
}

TEST(ZlibCodec, ReadsOtherZlibWritersAndChecksWhatItReads) {
  // Python's zlib.compress(b"Gemspire keeps the level in play. " * 3, 9).
  const unsigned char fromPython[] = {120, 218, 115, 79,  205, 45, 46,  200, 44,  74, 85,  200, 78,  77,  45,
                                      40,  86,  40,  201, 72,  85, 200, 73,  45,  75, 205, 81,  200, 204, 83,
                                      40,  200, 73,  172, 212, 83, 112, 167, 130, 10, 0,   112, 85,  36,  121};
  // The length is passed because the stream contains a zero byte, where a plain C string would
  // end.
  std::string stream(reinterpret_cast<const char*>(fromPython), sizeof fromPython);
  std::string text;
  for (int i = 0; i < 3; ++i) text += "Gemspire keeps the level in play. ";
  EXPECT_EQ(ZlibDecompress(stream, 1000), text);
  // Only the text has to match; two zlib writers may pack the same text into different bytes.
  EXPECT_EQ(ZlibDecompress(ZlibCompress(text), 1000), text);
  // The text is 102 bytes and the cap 101: one byte too many is refused, not cut off.
  EXPECT_FALSE(ZlibDecompress(stream, text.size() - 1)) << "past the cap";
  // A zlib stream ends with the checksum of its unpacked text, so this spoils the check while the
  // packed data stays whole.
  stream[stream.size() - 1] ^= 1;
  EXPECT_FALSE(ZlibDecompress(stream, 1000)) << "a wrong check value";
}

}  // namespace
}  // namespace gs
