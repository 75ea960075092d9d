/*
 * Turns input scripts, one JSON object per line, into a screen size and a list of events, and
 * turns events back into such lines. Text in memory and files on disk are both wrapped in a
 * LineReader, and one loop pulls lines from it, checks each and collects the events. The helpers
 * return an empty string for success and a message otherwise; the first message ends the reading
 * and empties the script. The two formatting functions clamp numbers to the limits the reader
 * enforces.
 */
#include "game/runner/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace gs {

namespace {

using Json = nlohmann::json;

// The line's JSON, or an error naming what is wrong with it.
std::string ParseLine(const std::string& line, Json& j) {
  // parse_error derives from Json::exception, so its handler has to stand first or the general one
  // would take its cases.
  try {
    j = Json::parse(line);
  } catch (const Json::parse_error&) {
    return "not a JSON object";
  } catch (const Json::exception& e) {
    return std::string("not valid JSON (") + e.what() + ")";  // a number too large for a double
  }
  return j.is_object() ? std::string() : "not a JSON object";
}

std::string ReadScreen(const Json& s, glm::vec2& screen) {
  const std::string error = "\"screen\" must be [width, height], each from 1 to 16384 pixels";
  if (!s.is_array() || s.size() != 2) return error;
  for (int i = 0; i < 2; ++i) {
    if (!s[i].is_number()) return error;
    const double v = s[i].get<double>();
    // Compared as a double, before the narrowing to float. The first side may already be stored
    // when the second is refused, so the caller must not use screen after an error.
    if (!(v >= 1.0 && v <= kMaxScriptScreen)) return error;
    screen[i] = static_cast<float>(v);
  }
  return {};
}

// Accepts integers only: 3.0 is a floating-point number to the JSON library and is refused.
std::string ReadFrame(const Json& j, int64_t& frame) {
  const std::string error = "\"frame\" must be a whole number of at least 0";
  auto it = j.find("frame");
  if (it == j.end() || !it->is_number_integer()) return error;
  if (it->is_number_unsigned()) {
    // The library keeps parsed whole numbers without a minus sign as unsigned, so one above the
    // int64_t maximum must be caught here; the cast would make 9223372036854775808 negative.
    if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return error;
    frame = static_cast<int64_t>(it->get<uint64_t>());
    return {};
  }
  frame = it->get<int64_t>();
  return frame < 0 ? error : std::string();
}

std::string ReadCoordinate(const Json& j, const char* field, float& out) {
  auto it = j.find(field);
  if (it == j.end() || !it->is_number()) return "a touch event needs numbers \"x\" and \"y\"";
  const double v = it->get<double>();
  if (!(std::fabs(v) <= kMaxScriptCoordinate)) {
    std::ostringstream os;
    os << '"' << field << "\" is " << v << ", more than " << kMaxScriptCoordinate << " pixels off the screen";
    return os.str();
  }
  out = static_cast<float>(v);
  return {};
}

// One event line into `e`; an error names the field that is wrong.
std::string ReadEvent(const Json& j, ScriptEvent& e) {
  if (std::string error = ReadFrame(j, e.frame); !error.empty()) return error;
  auto type = j.find("type");
  // A missing type, or one that is not a string, becomes an empty name and falls through to the
  // last message.
  const std::string name = type != j.end() && type->is_string() ? type->get<std::string>() : std::string();
  if (name == "button") {
    e.type = ScriptEvent::Type::Button;
    auto n = j.find("name");
    if (n == j.end() || !n->is_string() || n->get<std::string>().empty()) return "a button event needs a \"name\"";
    e.name = n->get<std::string>();
    return {};
  }
  if (name == "back" || name == "away") {
    e.type = name == "back" ? ScriptEvent::Type::Back : ScriptEvent::Type::Away;
    return {};
  }
  if (name == "down" || name == "move" || name == "up" || name == "cancel") {
    e.type = name == "down"   ? ScriptEvent::Type::Down
             : name == "move" ? ScriptEvent::Type::Move
             : name == "up"   ? ScriptEvent::Type::Up
                              : ScriptEvent::Type::Cancel;
    if (std::string error = ReadCoordinate(j, "x", e.position.x); !error.empty()) return error;
    return ReadCoordinate(j, "y", e.position.y);
  }
  return "\"type\" must be down, move, up, cancel, button, back or away";
}

// Hands out a script's lines one at a time from `read`, which fills a buffer
// and returns the bytes it put there (0 at the end, -1 on an error with errno
// set), so no more than one line is held at once. A line longer than
// kMaxScriptLine, or more than kMaxScriptBytes in all, ends the reading.
class LineReader {
 public:
  enum class Got { kLine, kEnd, kTooLong, kTooLarge, kFailed };

  explicit LineReader(std::function<long(char*, size_t)> read) : read_(std::move(read)) {}

  // Puts the next line in line, without its newline, joining pieces when it spans several buffer
  // fills. A last line with no newline still counts: "a\nb" gives a, then b, then kEnd, while
  // "a\n" gives only a before kEnd.
  Got Next(std::string& line) {
    line.clear();
    for (;;) {
      if (at_ == size_) {
        if (ended_) return line.empty() ? Got::kEnd : Got::kLine;
        const long n = read_(buffer_, sizeof buffer_);
        if (n < 0) return Got::kFailed;
        at_ = 0;
        size_ = static_cast<size_t>(n);
        // An empty read marks the end for good, so read_ is not called again after it.
        ended_ = n == 0;
        total_ += size_;
        // Counts what was really read, so the limit also holds for a file that grows after its
        // size was checked.
        if (total_ > kMaxScriptBytes) return Got::kTooLarge;
        continue;
      }
      const char* begin = buffer_ + at_;
      const char* newline = static_cast<const char*>(std::memchr(begin, '\n', size_ - at_));
      const size_t take = newline ? static_cast<size_t>(newline - begin) : size_ - at_;
      // Tested before the append, so line never grows past the limit. The newline is not counted,
      // but a carriage return is.
      if (line.size() + take > kMaxScriptLine) return Got::kTooLong;
      line.append(begin, take);
      at_ += take;
      if (newline) {
        ++at_;
        return Got::kLine;
      }
    }
  }

 private:
  std::function<long(char*, size_t)> read_;
  char buffer_[65536];
  // The bytes from at_ up to size_ are read but not yet handed out; when the two are equal the
  // buffer is used up.
  size_t at_ = 0, size_ = 0;
  bool ended_ = false;
  uint64_t total_ = 0;
};

// std::clamp hands NaN back unchanged, and the JSON library would write it as null, which the
// reader refuses. NaN therefore becomes 0, or lo when lo is above 0.
float Clamp(float v, float lo, float hi) {
  if (std::isnan(v)) return 0.f < lo ? lo : 0.f;
  return std::clamp(v, lo, hi);
}

}  // namespace

namespace {

// Reads to the end or to the first error. The script is emptied on an error, so a caller never
// receives half of one.
InputScriptResult ReadInputScript(LineReader& lines, const std::string& fileName) {
  InputScriptResult r;
  std::string line;
  int lineNo = 0;
  int64_t lastFrame = 0;
  bool sawEvent = false;
  // "FILE: what", or "FILE:LINE: what" for what is wrong with one line.
  auto failAt = [&](const std::string& where, const std::string& what) {
    r.error = fileName + where + ": " + what;
    r.script = {};
    return r;
  };
  auto failFile = [&](const std::string& what) { return failAt("", what); };
  // (Built by append: g++ 12 warns falsely of overlapping copies for ":" + a string here.)
  auto fail = [&](const std::string& what) { return failAt(std::string(1, ':').append(std::to_string(lineNo)), what); };
  for (;;) {
    const LineReader::Got got = lines.Next(line);
    if (got == LineReader::Got::kEnd) break;
    // Counted before the checks and for blank lines too, so a message gives the line's number as
    // an editor shows it.
    ++lineNo;
    if (got == LineReader::Got::kTooLong)
      return fail("longer than " + std::to_string(kMaxScriptLine) + " bytes, too long for an event");
    if (got == LineReader::Got::kTooLarge)
      return failFile("larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB, too large for an input script");
    if (got == LineReader::Got::kFailed)
      return failFile(std::string("cannot read the input file (") + std::strerror(errno) + ")");
    // The carriage return is in the set so that blank lines of a file with CRLF line ends are
    // skipped as well.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The checks below name every field; this is the boundary that no error
    // of the JSON library crosses, whatever a line holds.
    try {
      Json j;
      if (std::string error = ParseLine(line, j); !error.empty()) return fail(error);
      // A line with a "screen" field is a screen line whatever else it holds. It may come once at
      // most and before any event, though blank lines may precede it.
      if (auto s = j.find("screen"); s != j.end()) {
        if (sawEvent || r.script.screen) return fail("the screen line must come first");
        glm::vec2 screen;
        if (std::string error = ReadScreen(*s, screen); !error.empty()) return fail(error);
        r.script.screen = screen;
        continue;
      }
      ScriptEvent e;
      if (std::string error = ReadEvent(j, e); !error.empty()) return fail(error);
      // Equal frames are allowed, so several events can share one: 5, 5, 7 passes and 5, 4 does
      // not.
      if (e.frame < lastFrame) return fail("frames must not go backwards");
      lastFrame = e.frame;
      sawEvent = true;
      r.script.events.push_back(std::move(e));
    } catch (const Json::exception& e) {
      return fail(std::string("a field has the wrong type (") + e.what() + ")");
    }
  }
  r.script.events.shrink_to_fit();
  return r;
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text, const std::string& fileName) {
  // The lambda eats text from the front, so once the text is used up it returns 0, which
  // LineReader takes as the end.
  LineReader lines([&text](char* to, size_t room) {
    const size_t n = std::min(room, text.size());
    std::memcpy(to, text.data(), n);
    text.remove_prefix(n);
    return static_cast<long>(n);
  });
  return ReadInputScript(lines, fileName);
}

InputScriptResult LoadInputScript(const std::string& path) {
  InputScriptResult r;
  // Never waits: a FIFO opens at once, and is refused below with devices and sockets.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.error = path + ": cannot open the input file";
    return r;
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    r.error = path + ": cannot read the input file (" + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    r.error = path + ": a folder, not an input file";
  } else if (!S_ISREG(st.st_mode)) {
    r.error = path + ": a device, a pipe or a socket, not an input file";
  } else if (static_cast<uint64_t>(st.st_size) > kMaxScriptBytes) {
    r.error = path + ": larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB, too large for an input script";
  } else {
    LineReader lines([fd](char* to, size_t room) {
      ssize_t n;
      // A read interrupted by a signal is tried again; it is not a failure of the file.
      do n = ::read(fd, to, room);
      while (n < 0 && errno == EINTR);
      return static_cast<long>(n);
    });
    r = ReadInputScript(lines, path);
  }
  ::close(fd);
  return r;
}

// Writes one event as the line ReadEvent takes, without a line end. A negative frame becomes 0,
// the lowest the reader accepts.
std::string FormatScriptEvent(const ScriptEvent& e) {
  Json j;
  j["frame"] = e.frame < 0 ? 0 : e.frame;
  switch (e.type) {
    case ScriptEvent::Type::Button:
      j["type"] = "button";
      j["name"] = e.name;
      break;
    case ScriptEvent::Type::Back:
      j["type"] = "back";
      break;
    case ScriptEvent::Type::Away:
      j["type"] = "away";
      break;
    default:
      j["type"] = e.type == ScriptEvent::Type::Down   ? "down"
                  : e.type == ScriptEvent::Type::Move ? "move"
                  : e.type == ScriptEvent::Type::Up   ? "up"
                                                      : "cancel";
      j["x"] = Clamp(e.position.x, -kMaxScriptCoordinate, kMaxScriptCoordinate);
      j["y"] = Clamp(e.position.y, -kMaxScriptCoordinate, kMaxScriptCoordinate);
  }
  // An indent of -1 keeps the object on one line, as the format needs. Bytes of a name that are
  // not valid UTF-8 are replaced; by default dump would throw on them.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Gives a screen line without a line end. Each side is held within the reader's limits, so a width
// of 0 or NaN is written as 1.
std::string FormatScreenLine(glm::vec2 screen) {
  Json j;
  j["screen"] = {Clamp(screen.x, 1.f, kMaxScriptScreen), Clamp(screen.y, 1.f, kMaxScriptScreen)};
  return j.dump();
}

}  // namespace gs
