// Fuzzes the session record's reader and the run link's: whatever the bytes
// (a record file, or the text of a link), they are refused with a reason or
// read as a record that writes back to bytes reading the same; a link's code
// reads only in the one form its writer gives it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/runner/run_link.h"
#include "game/runner/session_record.h"

namespace {

void Check(const std::string& bytes) {
  using namespace gs;
  const RecordRead r = DecodeRecord(bytes);
  if (!r.record) {
    if (r.error.empty()) std::abort();
    return;
  }
  const std::string again = EncodeRecord(*r.record);
  const RecordRead back = DecodeRecord(again);
  if (!back.record) std::abort();
  const SessionRecord& a = *r.record;
  const SessionRecord& b = *back.record;
  if (a.level != b.level || a.frame != b.frame || a.checksum != b.checksum || a.events.size() != b.events.size() ||
      a.prefs.size() != b.prefs.size() || a.screens.size() != b.screens.size() || !(a.start == b.start) ||
      !(a.random == b.random))
    std::abort();
  for (size_t i = 0; i < a.events.size(); ++i)
    if (a.events[i].frame != b.events[i].frame || a.events[i].finger != b.events[i].finger ||
        a.events[i].name != b.events[i].name)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gs;
  const std::string input(reinterpret_cast<const char*>(data), size);
  Check(input);
  const RunLinkRead link = ParseRunLink(input);
  if (link.bytes) {
    const std::string link2 = MakeRunLink("", *link.bytes);
    const RunLinkRead again = ParseRunLink(link2);
    if (!again.bytes || *again.bytes != *link.bytes) std::abort();
    Check(*link.bytes);
  } else if (link.error.empty()) {
    std::abort();
  }
  return 0;
}
