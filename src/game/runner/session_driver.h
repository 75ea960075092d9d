#pragma once
// One run of the game as the command line asks, for any front end: the
// headless runner, the window, the browser. The driver owns what a run does
// beyond stepping the world: replaying an input script scaled to the front
// end's screen, recording the run's touches, the built-in player and its
// pace, the stop conditions (--frames, --until-end, --levels K), screenshots
// of chosen screen states, the per-level summary lines and the state dump. A
// front end only sets the screen, pumps frames and draws:
//
//   SessionDriver driver(options, FrontEnd::kHeadless, out, err);
//   if (driver.Ok()) {
//     driver.GetWorld().System<UiSystem>().SetScreen(size, pixelRatio, insets);
//     if (driver.Start()) while (!driver.Step()) {}
//   }
//   return driver.Finish();
//
// A front end that steps the world itself (the window's loop) calls
// BeforeStep() and AfterStep() around each step instead of Step(), and
// ScreenshotDue() after each draw. Nothing here writes to the process's
// standard streams: the front end passes them in.
//
// Before anything is played or written, the driver checks what the run is
// given: the input script, every output path and a named data folder
// (run_paths.h), and the tuning files, read and checked without building
// the scene. A problem with any of them is one line on `err` and
// exit status kRefused, with the data folder untouched. The debug log is
// echoed to standard error only with --verbose. What the player must know
// goes through the notice channel (platform/core/notices.h): on the screen of
// a shown run, and as "gemspire: ..." on `err` for every run. The
// preferences store's news (a damaged save moved aside, a save file left
// alone, no data folder) is a notice as the run starts; saves that fail are
// one held while they fail, said once, and cleared when a save lands again.
// A run whose last save did not land ends with kNotSaved. Runs that keep
// nothing by design (--balance's) say neither.
//
// The level in play is kept for later (level_save.h) while a person plays
// with a data folder that saves: written on pause, every couple of seconds
// of play, as the chest opens, on the finish and game-over screens, when the
// front end says the player leaves (SaveLevelNow) and as the run ends;
// removed when the scene is left the normal way. Start() continues a kept
// level from the build that wrote it: replayed with nothing drawn and
// nobody hearing or counting it (World::SetQuiet), checked against its
// checksum, and shown paused; one it cannot continue is moved aside, said
// once (Notice()), and the game starts as usual. --replay watches a shared
// run through the same replay (record_replay.h), on a store in memory.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/runner/game_session.h"
#include "game/runner/input_script.h"
#include "game/runner/level_tracker.h"
#include "game/runner/runner_options.h"
#include "game/runner/screen_state.h"

namespace gs {

class AutoPlayer;
class LevelSave;
class Prefs;
class RecordReplay;
class SessionRecorder;
struct RecordedScreen;
struct SessionRecord;
struct TouchEvent;

enum class FrontEnd {
  kHeadless,  // nobody watches: full speed, every run bounded, effects skipped (World::NothingDrawn)
  kShown,     // drawn for a person (window, browser): the built-in player lingers on screens
};

class SessionDriver {
 public:
  // The run's exit statuses, as --help lists them.
  static constexpr int kFailed = 1;    // stopped by an error: a window that does not open, a dump not written
  static constexpr int kRefused = 2;   // a bad input file, path or tuning file: nothing was played or kept
  static constexpr int kNotSaved = 3;  // played, but the progress could not be saved

  // Frames a screen's slides take to settle before a screenshot of it (up to 1 s).
  static constexpr int64_t kSettled = 70;
  // Frames the built-in player looks at a screen (menu, tutorial, finish, game
  // over) before pressing on, where a person watches. Longer than kSettled, so
  // every screen it passes can be photographed.
  static constexpr int64_t kLinger = 90;
  // While a level plays, its record is written again after this many frames.
  static constexpr int64_t kLevelSaveEvery = 120;

  // `out` gets the state dump when it is asked for on '-', and the summary
  // lines unless the dump took it (they then go to `err`); `err` gets errors.
  // Loads the input script and opens the record file at once.
  SessionDriver(const RunnerOptions& options, FrontEnd frontEnd, std::ostream& out, std::ostream& err);
  ~SessionDriver();

  // False when the input script, a path or a tuning file is wrong (said on
  // `err`): the front end should not start, and Finish() returns kRefused.
  bool Ok() const { return status_ == 0; }
  // The line said on `err` when the run was refused (a bad path or tuning
  // file), for a front end that shows it on screen too.
  const std::string& Refusal() const { return refusal_; }
  World& GetWorld() { return session_.GetWorld(); }
  const RunnerOptions& Options() const { return options_; }
  // Set by --autoplay or --input: no person plays, and the window runs one
  // step per drawn frame.
  bool Scripted() const { return options_.autoplay || !options_.inputFile.empty() || !options_.replay.empty(); }
  // Steps after which AfterStep() ends the run; 0 for none (a person playing
  // in a shown front end, with no --frames).
  int64_t FrameBound() const { return bound_; }

  // Loads the first scene and queues the input script, scaled from the screen
  // it was recorded on to the front end's, which must be set by now. False,
  // with the reason on `err`, when the scene data is wrong.
  bool Start();
  void BeforeStep();  // the built-in player's input for the coming step
  bool AfterStep();   // true: the run is over
  // BeforeStep(), a step of the world and AfterStep(), for front ends that
  // leave stepping to the driver. A scene that fails to load ends the run.
  bool Step();
  // After a draw: a path to save the drawn frame to, or empty.
  std::string ScreenshotDue();
  // Ends the run with an error the front end met (a scene that failed to load
  // inside the front end's own step): no dump or summary is written.
  void Fail(const std::string& message, int status = kFailed);

  // The state dump's JSON, the same text --dump-state writes.
  std::string StateDump();
  // The screen state now, and for how many steps it has been showing.
  ScreenState State() const { return state_; }
  int64_t StateFrames() const { return stateFrames_; }

  // Writes the state dump and the summary lines; returns the run's exit
  // status: the front end's own, or the first error the driver met.
  int Finish(int frontEndStatus = 0);
  // The levels played, complete once Finish() has run.
  const std::vector<LevelSummary>& Levels() const;

  // The player is leaving (focus lost, page hidden, window closing): the
  // level in play is written now.
  void SaveLevelNow();
  // Called after each write or removal of the kept level (a browser syncs
  // its folder there). Before Start().
  void SetAfterLevelSave(std::function<void(const std::string& path)> afterSave);
  // The store's saves and the kept level's writes run on worker threads, so
  // that no fsync holds a frame the player sees (the window); Finish() waits
  // for the last of them. Before Start().
  void SaveInBackground();
  // What the player must be told as the run starts (a kept level that could
  // not be continued), or empty. Set by Start().
  const std::string& Notice() const { return notice_; }
  bool Resumed() const { return resumed_; }
  // The screen a --replay lays its scene out on first (the front end shows
  // it at that shape), or none.
  std::optional<RecordedScreen> ReplayScreen() const;
  // A --replay watched: the rest of it at once, nothing drawn.
  void SkipToEnd();
  // Whether a --replay ended in the state its run recorded, once over.
  bool ReplayMatched() const { return replayMatched_; }
  // The live scene's run as a link on `page`, or empty when it cannot be
  // shared (a replay, a scene that cannot be recorded, a run too long).
  std::string RunLink(const std::string& page);
  // The address a shared run's link opens (a page's own): SHARE pressed
  // sends the live scene's link there through the device (platform Sharing).
  void SetSharePage(std::string page) { sharePage_ = std::move(page); }
  // Why a --replay was refused, for a page to say it plainly.
  enum class ReplayProblem { kNone, kDamaged, kOtherVersion };
  ReplayProblem ReplayRefusal() const { return replayProblem_; }
  // The state dump Finish() wrote, when one was asked for.
  const std::string& FinalDump() const { return finalDump_; }

 private:
  void Record(const TouchEvent& t);
  void WriteScreenLine();
  void FollowState();
  bool Refuse(const std::string& message);
  void FollowSaves();
  void WriteResults();  // the state dump and the summary lines
  void FollowRecord();
  bool LoadReplay();
  bool ResumeAllowed() const;
  bool TryResume();
  void Unresumable(const std::string& why);
  void FollowLevelSave();
  // A write of the kept level landed (empty) or failed: a failure is said
  // once while it lasts.
  void NoteLevelSave(const std::string& error);
  void WriteLevel();
  void EndReplay();
  void FollowShare();

  RunnerOptions options_;
  FrontEnd frontEnd_;
  std::ostream& out_;
  std::ostream& err_;
  int status_ = 0;
  std::string refusal_;
  int64_t bound_ = 0;
  InputScript script_;
  std::unique_ptr<std::ofstream> record_;
  bool screenLineWritten_ = false;
  GameSession session_;
  bool started_ = false;
  bool failed_ = false;
  bool over_ = false;
  bool finished_ = false;
  int64_t steps_ = 0;
  std::unique_ptr<AutoPlayer> player_;
  std::optional<LevelTracker> tracker_;
  ScreenState state_ = ScreenState::kMenu;
  int64_t stateFrames_ = 0;
  std::vector<bool> taken_;  // per --screenshot-on
  size_t takenCount_ = 0;
  std::string finalDump_;
  Prefs* prefs_ = nullptr;  // once started; null for a run that keeps nothing by design
  bool recordFailed_ = false;

  SessionRecorder* recorder_ = nullptr;   // every run but a replay
  std::unique_ptr<LevelSave> levelSave_;  // runs a person plays on a folder
  std::function<void(const std::string&)> afterLevelSave_;
  bool levelWritten_ = false;  // the live scene's record is in the file
  int64_t levelWrittenAt_ = 0;
  bool wasGame_ = false;
  std::string levelSaveError_;  // said once
  bool saveInBackground_ = false;
  std::string notice_;
  std::string noticeDetail_;
  bool resumed_ = false;
  std::unique_ptr<SessionRecord> replayRecord_;  // --replay, read as the run is checked
  std::unique_ptr<RecordReplay> replay_;
  bool replayMatched_ = false;
  ReplayProblem replayProblem_ = ReplayProblem::kNone;
  std::string sharePage_;
};

}  // namespace gs
