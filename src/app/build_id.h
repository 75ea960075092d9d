#pragma once
// What identifies the build of this executable, for the fingerprint of a
// balancing report: the GNU build ID the linker writes into the executable (a
// hash of what it linked), where it carries one; else a hash of the
// executable's file; else "unknown". Hexadecimal digits, or that word.
#include <string>

namespace gs {

std::string BuildId();

}  // namespace gs
