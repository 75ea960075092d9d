#pragma once
// The player's stored files in the browser: an in-memory folder whose saved
// files are copied to IndexedDB, one record a file (web_library.js holds the
// record layout). Open() puts what IndexedDB holds into the folder before
// anything reads it; the game starts from its callback. After that every
// save names its file (SaveMade), and the backend starts the sync owed at the
// end of each frame and at once as the page hides (Flush), one at a time,
// saves of one frame together, a failed one again after a growing wait
// (DurableSync). Only the player's tab writes (WebTabOwner). Any file the
// game keeps goes this one way; the log and analytics lines, which no save
// names, stay in memory.
//
// Every write starts from what is stored now: it reads the record in the
// same transaction, and where someone else wrote it since this page last
// read it (another tab, a storage that answered late), the stored copy is
// put in the folder instead and the file's watcher merges it (Prefs::Refresh:
// the level and the coins never go down) and saves again. A record that is
// gone (site data cleared while the page is open) is written anew.
//
// What the player should know stays on the screen while it holds: storage
// the browser refuses altogether (private mode, IndexedDB off) on the
// page's notice line for good; a storage that did not answer within
// kOpenWaitMs (the game starts without it, and takes the stored progress in
// when it answers), and syncs that fail, held on the game's notice channel
// (notices.h: the interface and the page's line) until one succeeds.
#include <functional>
#include <string>

namespace gs {

class World;

class WebStorage {
 public:
  static constexpr int kOpenWaitMs = 2000;  // storage that has not answered by then: the game starts without it
  static constexpr const char* kNotKept = "Progress will not be kept: this browser does not let the game store it";
  static constexpr const char* kNotAnswering =
      "Progress is not saved yet: the browser's storage does not answer. The game keeps trying.";
  static constexpr const char* kFailing =
      "Progress is not saved yet: the browser's storage refused it. The game keeps trying.";

  enum class Opened {
    kLoaded,   // the stored files are in the folder
    kRefused,  // the browser keeps nothing here: the folder lives in memory only
    kWaiting,  // no answer yet: the game starts on an empty folder and the files come when it answers
  };
  // Opens the stored files of `folder` and puts them in it, then calls
  // ready() once.
  static void Open(const std::string& folder, std::function<void(Opened)> ready);
  // Where to say what happens to the saves: the world's log and notices.
  static void Attach(World& world);
  // `changed` runs when the stored copy of `path` was put in the folder over
  // the game's own: the file's owner reads it again and merges.
  static void Watch(const std::string& path, std::function<void()> changed);
  // Reads every stored file into the folder again (this tab became the
  // player's again), runs the watchers, then done().
  static void Reload(std::function<void()> done);
  // The file at `path` was saved: it is owed to the stored copy.
  static void SaveMade(const std::string& path);
  // Starts the sync owed, if any and this tab may write; `urgent` (the page
  // hides) does not wait for a failed sync's retry time.
  static void Flush(bool urgent = false);

  static bool Kept();
  // Everything saved so far is stored: nothing owed, nothing running, the
  // latest sync succeeded, and the stored files were read.
  static bool Durable();
};

}  // namespace gs
