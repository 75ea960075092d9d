// Input scripts: every line is checked, every bad one is one message naming
// the file, the line and the field, and whatever is recorded replays.
#include "game/runner/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

// One script and the full message it must give. The text may hold several lines, so that a fault
// can depend on the line before it.
struct ScriptCase {
  std::string text;
  std::string error;
};

class BadScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BadScripts, NameTheFileAndTheLine) {
  const InputScriptResult r = ParseInputScript(GetParam().text, "in.jsonl");
  EXPECT_EQ(r.error, GetParam().error);
  EXPECT_TRUE(r.script.events.empty());
}

const std::string kType = "in.jsonl:1: \"type\" must be down, move, up, cancel, button, back or away";
const std::string kFrame = "in.jsonl:1: \"frame\" must be a whole number of at least 0";
// A cancel counts as a touch here, so it needs a position just as down, move and up do.
const std::string kTouch = "in.jsonl:1: a touch event needs numbers \"x\" and \"y\"";
const std::string kName = "in.jsonl:1: a button event needs a \"name\"";
const std::string kScreen = "in.jsonl:1: \"screen\" must be [width, height], each from 1 to 16384 pixels";

// Two kinds of oversized number are told apart. 1e400 does not fit a double, so the JSON library
// refuses it and its own text is passed on; 1e300 parses well and is then stopped by the bound of
// 100000 pixels. Frame 18446744073709551615 is the largest unsigned 64-bit number, which a signed
// 64-bit frame cannot hold: converted, it would turn into -1. Order matters as well: frame 4 after
// frame 5 is refused, and so is a screen line after an event.
INSTANTIATE_TEST_SUITE_P(
    Runner, BadScripts,
    ::testing::Values(
        ScriptCase{"{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\nnot json\n",
                   "in.jsonl:2: not a JSON object"},
        ScriptCase{"{\"type\": \"down\", \"x\": 1, \"y\": 2}\n", kFrame},
        ScriptCase{"{\"frame\": 1, \"type\": \"tap\"}\n", kType},
        ScriptCase{"{\"frame\": 1, \"type\": \"down\", \"x\": 1}\n", kTouch},
        ScriptCase{"{\"frame\": 1, \"type\": \"cancel\"}\n", kTouch},
        ScriptCase{"{\"frame\": 1, \"type\": \"button\"}\n", kName},
        ScriptCase{"{\"frame\": 5, \"type\": \"up\", \"x\": 1, \"y\": 1}\n{\"frame\": 4, \"type\": \"up\", \"x\": 1, "
                   "\"y\": 1}\n",
                   "in.jsonl:2: frames must not go backwards"},
        ScriptCase{"{\"frame\": 5, \"type\": \"up\", \"x\": 1, \"y\": 1}\n{\"screen\": [10, 10]}\n",
                   "in.jsonl:2: the screen line must come first"},
        // Fields of the wrong type.
        ScriptCase{R"({"frame": 1, "type": 5})", kType}, ScriptCase{R"({"frame": 1, "type": null})", kType},
        ScriptCase{R"({"frame": 1, "type": ["down"]})", kType},
        ScriptCase{R"({"frame": "1", "type": "down", "x": 1, "y": 1})", kFrame},
        ScriptCase{R"({"frame": 1.5, "type": "down", "x": 1, "y": 1})", kFrame},
        ScriptCase{R"({"frame": -3, "type": "down", "x": 1, "y": 1})", kFrame},
        ScriptCase{R"({"frame": 18446744073709551615, "type": "down", "x": 1, "y": 1})", kFrame},
        ScriptCase{R"({"frame": 1, "type": "down", "x": "1", "y": 1})", kTouch},
        ScriptCase{R"({"frame": 1, "type": "move", "x": 1, "y": null})", kTouch},
        ScriptCase{R"({"frame": 1, "type": "button", "name": 5})", kName},
        ScriptCase{R"({"frame": 1, "type": "button", "name": ""})", kName}, ScriptCase{R"({"screen": "big"})", kScreen},
        ScriptCase{R"({"screen": null})", kScreen}, ScriptCase{R"({"screen": [1080]})", kScreen},
        ScriptCase{R"({"screen": [1080, 1920, 1]})", kScreen}, ScriptCase{R"({"screen": [1080, "1920"]})", kScreen},
        // Numbers out of range.
        ScriptCase{R"({"frame": 1, "type": "down", "x": 1e400, "y": 1})",
                   "in.jsonl:1: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
        ScriptCase{R"({"frame": 1, "type": "down", "x": 1e300, "y": 1})",
                   "in.jsonl:1: \"x\" is 1e+300, more than 100000 pixels off the screen"},
        ScriptCase{R"({"frame": 1, "type": "up", "x": 1, "y": -200000})",
                   "in.jsonl:1: \"y\" is -200000, more than 100000 pixels off the screen"},
        ScriptCase{R"({"screen": [0, 1920]})", kScreen}, ScriptCase{R"({"screen": [-1080, 1920]})", kScreen},
        ScriptCase{R"({"screen": [1e9, 1920]})", kScreen},
        ScriptCase{R"({"screen": [1080, 1e400]})",
                   "in.jsonl:1: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"}));

TEST(InputScript, RecordedLinesReadBackTheSame) {
  // The events cover a button with its name, touches with a position, and back and away with
  // neither. The coordinates, 1500.5 among them, are exact in a float, so the checks below can
  // compare with plain equality.
  const std::vector<ScriptEvent> events = {
      {5, ScriptEvent::Type::Button, {}, "playButton"},
      {40, ScriptEvent::Type::Down, {540.f, 1500.5f}, ""},
      {41, ScriptEvent::Type::Cancel, {541.f, 1490.f}, ""},
      {50, ScriptEvent::Type::Back, {}, ""},
      {60, ScriptEvent::Type::Away, {}, ""},
  };
  // The screen line goes in ahead of the events because the parser refuses it anywhere later.
  std::string text = FormatScreenLine({1080, 1920}) + "\n";
  for (const ScriptEvent& e : events) text += FormatScriptEvent(e) + "\n";
  auto r = ParseInputScript(text, "rec.jsonl");
  ASSERT_EQ(r.error, "");
  // This has to hold before the next line, since reading an empty optional is undefined.
  ASSERT_TRUE(r.script.screen);
  EXPECT_EQ(*r.script.screen, glm::vec2(1080, 1920));
  // The loop indexes the parsed events by the recorded ones' count, so a shorter result must stop
  // the test here.
  ASSERT_EQ(r.script.events.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(r.script.events[i].type, events[i].type) << i;
    EXPECT_EQ(r.script.events[i].frame, events[i].frame) << i;
    EXPECT_EQ(r.script.events[i].position, events[i].position) << i;
    EXPECT_EQ(r.script.events[i].name, events[i].name) << i;
  }
}

// A touch the recorder saw with a position no script may hold (not finite, or
// absurdly far off) is written as the nearest position that replays.
TEST(InputScript, WhatIsRecordedAlwaysReplays) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // Each axis is mended by itself: in the first touch the NaN becomes 0 while the 10 beside it
  // stays. Infinite and huge values go to the bound on their own side, keeping their sign.
  const struct {
    glm::vec2 seen, replayed;
  } touches[] = {
      {{kNan, 10.f}, {0.f, 10.f}},
      {{kInf, -kInf}, {kMaxScriptCoordinate, -kMaxScriptCoordinate}},
      {{1e30f, -1e30f}, {kMaxScriptCoordinate, -kMaxScriptCoordinate}},
      {{-20.25f, 2500.f}, {-20.25f, 2500.f}},  // off the screen, as a drag out of the window is
  };
  // A screen side has a lower bound of 1, so here both 0 and NaN become 1, where a touch's NaN
  // becomes 0. A side of 1e9 comes down to kMaxScriptScreen, and the good 1920 is left alone.
  const struct {
    glm::vec2 seen, replayed;
  } screens[] = {
      {{0.f, kNan}, {1.f, 1.f}},
      {{1e9f, 1920.f}, {kMaxScriptScreen, 1920.f}},
  };
  // The touches are replayed under both screens, giving two scripts of one screen line and four
  // events.
  for (const auto& s : screens) {
    std::string text = FormatScreenLine(s.seen) + "\n";
    int64_t frame = 0;
    // The frame is raised before use, so the moves are on frames 1 to 4 and never go backwards,
    // which the parser would refuse.
    for (const auto& t : touches) text += FormatScriptEvent({++frame, ScriptEvent::Type::Move, t.seen, ""}) + "\n";
    const InputScriptResult r = ParseInputScript(text, "rec.jsonl");
    ASSERT_EQ(r.error, "") << text;
    // The optional is compared as it is: one without a value is unequal to any size, so a lost
    // screen line fails here without being read.
    EXPECT_EQ(r.script.screen, s.replayed);
    ASSERT_EQ(r.script.events.size(), std::size(touches));
    for (size_t i = 0; i < std::size(touches); ++i) EXPECT_EQ(r.script.events[i].position, touches[i].replayed) << i;
  }
}

// Neither message has a line number, as the fault lies with the path and not with a line of text.
TEST(InputScript, AFileThatIsNotThereOrIsAFolderIsNamed) {
  EXPECT_EQ(LoadInputScript("/nonexistent/in.jsonl").error, "/nonexistent/in.jsonl: cannot open the input file");
  test::TempDir dir;
  EXPECT_EQ(LoadInputScript(dir.Path()).error, dir.Path() + ": a folder, not an input file");
}

// Inputs far past what any script holds, made here rather than checked in:
// each is refused unread or as soon as it passes a bound, so reading never
// waits on a pipe or fills the memory.
TEST(InputScript, InputsPastTheBoundsAreRefused) {
  test::TempDir dir;
  const std::string d = dir.Path();
  // The event is 52 bytes long, so a line of 4096 gets 4044 spaces. The helper below must not be
  // asked for fewer than 52, because the unsigned subtraction would wrap to a huge count. The line
  // end is added on top and does not count towards the bound.
  const std::string event = R"({"frame": 1, "type": "button", "name": "playButton"})";
  // A line of exactly `bytes`, spaces after the event.
  auto line = [&](size_t bytes) { return event + std::string(bytes - event.size(), ' ') + "\n"; };
  // Blank lines, which cost no parse, past the size bound.
  std::string tooLarge;
  while (tooLarge.size() <= kMaxScriptBytes) tooLarge.append(kMaxScriptLine, ' ').push_back('\n');
  // The lines of tooLarge are exactly as long as a line may be, so only the total size can get
  // that text refused.
  const struct {
    const char* what;
    // A function rather than a result, so that the large file and the pipe are made when their
    // case runs, and a failure inside is reported during that case.
    std::function<InputScriptResult()> read;
    std::string error;  // "D" stands for the test's folder
  } cases[] = {
      {"a line as long as allowed", [&] { return ParseInputScript(line(kMaxScriptLine) + event, "in.jsonl"); }, ""},
      {"a line one byte longer", [&] { return ParseInputScript(event + "\n" + line(kMaxScriptLine + 1), "in.jsonl"); },
       "in.jsonl:2: longer than 4096 bytes, too long for an event"},
      {"a long text with no line end", [&] { return ParseInputScript(std::string(1 << 20, 'x'), "in.jsonl"); },
       "in.jsonl:1: longer than 4096 bytes, too long for an event"},
      {"more than 64 MB of lines", [&] { return ParseInputScript(tooLarge, "in.jsonl"); },
       "in.jsonl: larger than 64 MB, too large for an input script"},
      {"a file over 64 MB",
       [&] {
         const std::string path = d + "/large.jsonl";
         test::WriteFile(path, event + "\n");
         // One byte past the bound is the smallest size that must be refused. The file still
         // begins with a good event, so a reader that skipped the size check would not stop at its
         // first line.
         EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxScriptBytes) + 1), 0);  // sparse: takes no disk
         return LoadInputScript(path);
       },
       "D/large.jsonl: larger than 64 MB, too large for an input script"},
      {"a device that never ends", [] { return LoadInputScript("/dev/zero"); },
       "/dev/zero: a device, a pipe or a socket, not an input file"},
      {"a pipe with no writer",
       [&] {
         const std::string path = d + "/pipe";
         // Opening a pipe for reading normally waits until someone opens it for writing, and
         // nobody does here. A loader that opened it that way before checking its kind would hang
         // the test instead of failing it.
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return LoadInputScript(path);
       },
       "D/pipe: a device, a pipe or a socket, not an input file"},
  };
  for (const auto& c : cases) {
    const InputScriptResult r = c.read();
    std::string error = c.error;
    // Just the letter is replaced, so "D/pipe: ..." becomes the folder's path followed by "/pipe:
    // ...". Messages that begin with "in.jsonl" or "/dev/zero" stay as they are.
    if (error.starts_with("D/")) error.replace(0, 1, d);
    EXPECT_EQ(r.error, error) << c.what;
    // The one case without an error holds two events: the padded line, and a second event with no
    // line end after it. Both are on frame 1, so a frame may repeat. The refused inputs give none,
    // even where a good event came first.
    EXPECT_EQ(r.script.events.size(), error.empty() ? 2u : 0u) << c.what;
  }
}

}  // namespace
}  // namespace gs
