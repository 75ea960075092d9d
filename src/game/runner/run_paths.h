#pragma once
// The paths a run is given, checked before its first frame: a path that
// cannot be used stops the run with one line naming it (exit status 2), and
// nothing has been written anywhere by then, the data folder included.
//   - outputs: --record, --save-run, --dump-state, --screenshot, --screenshot-at,
//     --screenshot-on (a file in a folder that exists and can be written, not
//     a folder) and the balancing --report (a folder that exists or can be
//     made);
//   - the data folder, when one is named (--data-dir, GEMSPIRE_DATA_DIR): a
//     folder that exists or can be made, and can be written, whose save file,
//     if there is one, can be read. A run in the player's usual folder is not
//     refused: it plays on without saving and says so.
// The input script is checked as it is loaded (input_script.h).
#include <string>

#include "game/runner/runner_options.h"

namespace gs {

// Empty, or the line saying which path cannot be used and why. `dataDir` is
// the named data folder to check, empty for none.
std::string CheckRunPaths(const RunnerOptions& options, const std::string& dataDir);

}  // namespace gs
