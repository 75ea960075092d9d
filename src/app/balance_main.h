#pragma once
#include <iosfwd>
#include <string>

#include "game/runner/runner_options.h"

namespace gs {
// The balancing report from the command line (--balance or --merge): plays the
// runs in this process or in --jobs copies of this executable, each a slice of
// the work printing its runs' rows (--worker), merges the rows, writes the
// report and has tools/plot_balance.py draw its plot. `argv0` finds this
// executable where /proc cannot. Returns the exit status: 2 for reports that
// cannot be merged, 1 for a run or a file that failed.
int RunBalance(const RunnerOptions& options, const std::string& argv0, std::ostream& out, std::ostream& err);
}  // namespace gs
