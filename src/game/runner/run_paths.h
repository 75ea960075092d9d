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
// No output may be a file a data folder holds, the run's own or the
// player's: a record or a dump written over prefs.json would destroy the
// save before the game read it. The game's files are known by their names
// (the save, the log, the analytics, the lock and what comes of them: the
// rotated older file, a save being written, a damaged one kept aside), and
// an output is compared with them by device and inode as well as by path, so
// another spelling of the folder, a symbolic link or a hard link to one of
// them is refused too. Other files beside them (a dump in the data folder)
// are fine.
// The input script is checked as it is loaded (input_script.h).
#include <string>
#include <vector>

#include "game/runner/runner_options.h"

namespace gs {

// Empty, or the line saying which path cannot be used and why. `dataDir` is
// the named data folder to check, empty for none; `dataFolders` are the
// folders whose files no output may be (empty ones are skipped).
std::string CheckRunPaths(const RunnerOptions& options, const std::string& dataDir,
                          const std::vector<std::string>& dataFolders = {});

}  // namespace gs
