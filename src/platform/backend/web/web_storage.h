#pragma once
// The player's data folder in the browser: an in-memory folder backed by
// IndexedDB (Emscripten's IDBFS). Mount() loads what IndexedDB holds before
// anything reads the folder; the game starts from its callback. After that,
// every save asks for a sync (SaveMade), the backend starts the sync owed at
// the end of each frame and as the page hides (Flush), one at a time, saves
// of one frame together (DurableSync). A reload or a closed tab then loses
// nothing that was saved.
//
// Where the browser refuses storage (private mode, IndexedDB turned off, a
// database that never opens) the game plays on the in-memory folder and says
// once, in the log and on the page, that progress will not be kept; a sync
// that fails later says the same. Nothing is ever written back after a
// failed load: the fresh values would overwrite the player's real progress.
#include <functional>
#include <string>

namespace gs {

class Log;

class WebStorage {
 public:
  static constexpr int kMountWaitMs = 8000;  // a database that has not answered by then counts as refused
  static constexpr const char* kNotKept = "Progress will not be kept: this browser does not let the game store it";

  // Mounts and loads `folder`, then calls ready(kept) once.
  static void Mount(const std::string& folder, std::function<void(bool kept)> ready);
  // Where to say that progress will not be kept (said at once if it is known).
  static void Attach(Log& log);
  static void SaveMade();
  static void Flush();

  static bool Kept();
  // Everything saved so far is in IndexedDB.
  static bool Durable();
};

}  // namespace gs
