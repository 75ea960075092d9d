#include "game/runner/session_driver.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <utility>
#include <vector>

#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/progress/pref_keys.h"
#include "game/runner/auto_player.h"
#include "game/runner/build_fingerprint.h"
#include "game/runner/level_save.h"
#include "game/runner/record_replay.h"
#include "game/runner/run_link.h"
#include "game/runner/run_paths.h"
#include "game/runner/session_record.h"
#include "game/runner/session_recorder.h"
#include "game/runner/state_dump.h"
#include "game/scene/tuning_reader.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/notices.h"
#include "platform/files/atomic_file.h"
#include "platform/files/data_dir.h"
#include "platform/files/data_files.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics.h"
#include "platform/services/sharing.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {

// Takes the event's name: the script is let go once queued.
TouchEvent ToTouch(ScriptEvent& e, glm::vec2 scale) {
  const glm::vec2 p = e.position * scale;
  switch (e.type) {
    case ScriptEvent::Type::Down:
      return TouchEvent::Down(e.frame, p);
    case ScriptEvent::Type::Move:
      return TouchEvent::Move(e.frame, p);
    case ScriptEvent::Type::Up:
      return TouchEvent::Up(e.frame, p);
    case ScriptEvent::Type::Cancel:
      return TouchEvent::Cancel(e.frame, p);
    case ScriptEvent::Type::Back:
      return TouchEvent::BackKey(e.frame);
    case ScriptEvent::Type::Away:
      return TouchEvent::Away(e.frame);
    case ScriptEvent::Type::Button:
      break;
  }
  return TouchEvent::Press(e.frame, std::move(e.name));
}

ScriptEvent ToScript(const TouchEvent& t) {
  ScriptEvent e;
  e.frame = t.frame;
  e.position = t.position;
  e.name = t.name;
  switch (t.type) {
    case TouchEvent::Type::Down:
      e.type = ScriptEvent::Type::Down;
      break;
    case TouchEvent::Type::Move:
      e.type = ScriptEvent::Type::Move;
      break;
    case TouchEvent::Type::Up:
      e.type = ScriptEvent::Type::Up;
      break;
    case TouchEvent::Type::NamedPress:
      e.type = ScriptEvent::Type::Button;
      break;
    case TouchEvent::Type::Cancel:
      e.type = ScriptEvent::Type::Cancel;
      break;
    case TouchEvent::Type::Back:
      e.type = ScriptEvent::Type::Back;
      e.name.clear();  // where the key came from is the device's
      break;
    case TouchEvent::Type::Away:
      e.type = ScriptEvent::Type::Away;
      break;
  }
  return e;
}

// The notice held while saves fail.
constexpr const char* kSaveNotice = "save";

glm::vec2 ScreenOf(World& world) {
  const UiSystem& ui = world.System<UiSystem>();
  return {static_cast<float>(ui.ScreenWidth()), static_cast<float>(ui.ScreenHeight())};
}

// The screens a person reads before going on; play has no pause of its own.
bool IsScreen(ScreenState state) {
  return state == ScreenState::kMenu || state == ScreenState::kTutorial || state == ScreenState::kFinished ||
         state == ScreenState::kGameOver;
}

// The screen states in which the level in play is written as it enters them.
bool WrittenOnEntry(ScreenState state) {
  return state == ScreenState::kPaused || state == ScreenState::kChestPhase || state == ScreenState::kChestOpened ||
         state == ScreenState::kFinished || state == ScreenState::kGameOver;
}

int StoredInt(const std::vector<Prefs::Entry>& entries, std::string_view key, int otherwise) {
  for (const Prefs::Entry& e : entries)
    if (e.key == key)
      if (const int* v = std::get_if<int>(&e.value)) return *v;
  return otherwise;
}

int64_t BoundOf(const RunnerOptions& o, FrontEnd frontEnd, bool scripted) {
  if (o.framesGiven) return o.frames;
  if (!o.replay.empty()) return 0;                          // a replay ends with its run
  if (frontEnd == FrontEnd::kShown && !scripted) return 0;  // a person plays as long as they like
  return o.levels > 0 ? o.frames * o.levels : o.frames;
}

}  // namespace

SessionDriver::SessionDriver(const RunnerOptions& options, FrontEnd frontEnd, std::ostream& out, std::ostream& err)
    : options_(options), frontEnd_(frontEnd), out_(out), err_(err), session_(options) {
  bound_ = BoundOf(options_, frontEnd_, Scripted());
  // Nobody watches a headless run: the effects that only feed the picture are skipped.
  GetWorld().SetNothingDrawn(frontEnd_ == FrontEnd::kHeadless);
  taken_.assign(options_.screenshotsOn.size(), false);
  GetWorld().GetLog().SetEcho(options_.verbose);
  // What the player is told on screen is said on this run's error stream too.
  GetWorld().System<Notices>().SetEcho([this](const std::string& line) { err_ << "gemspire: " << line << '\n'; });
  if (!options_.inputFile.empty()) {
    InputScriptResult loaded = LoadInputScript(options_.inputFile);
    if (Refuse(loaded.error)) return;
    script_ = std::move(loaded.script);
  }
  const std::string& dataDir = session_.DataDir();
  // No output may land on the files of this run's folder or of the player's own.
  const std::vector<std::string> dataFolders{dataDir, DataDir::FromEnvironment()};
  if (Refuse(CheckRunPaths(options_, DataDir::Named() ? dataDir : std::string(), dataFolders))) return;
  // A run that keeps nothing has nothing to protect: its scene's own load
  // says what is wrong.
  if (!dataDir.empty() && Refuse(GameSession::CheckSceneData())) return;
  if (!options_.replay.empty() && !LoadReplay()) return;
  if (!options_.recordFile.empty()) {
    record_ = std::make_unique<std::ofstream>(options_.recordFile);
    if (Refuse(*record_ ? "" : options_.recordFile + ": cannot write the record file")) return;
  }
  // Last, once nothing else can refuse the run: the lock file is its first
  // write in the folder.
  Refuse(session_.TakeDataFolder(DataDir::Named()));
}

// A link, a file holding a link, or a file holding the record itself.
bool SessionDriver::LoadReplay() {
  const std::string& given = options_.replay;
  std::string bytes;
  std::string source = "the link";
  std::error_code ec;
  if (given.find('#') == std::string::npos && std::filesystem::exists(given, ec)) {
    source = given;
    const DataFileRead file = ReadDataFile(given, SessionRecord::kMaxFileBytes * 2);
    if (file.status != DataFileRead::Status::Read) {
      Refuse(given + ": cannot read the run (" + file.error + ")");
      return false;
    }
    bytes = file.bytes;
    if (bytes.compare(0, 3, "GSR") != 0) {
      // A link saved as text.
      while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r' || bytes.back() == ' ')) bytes.pop_back();
      RunLinkRead link = ParseRunLink(bytes);
      if (!link.bytes) {
        replayProblem_ = ReplayProblem::kDamaged;
        Refuse(given + ": not a run (" + link.error + ")");
        return false;
      }
      bytes = std::move(*link.bytes);
    }
  } else {
    RunLinkRead link = ParseRunLink(given);
    if (!link.bytes) {
      replayProblem_ = ReplayProblem::kDamaged;
      Refuse("--replay: not a run's link or a file (" + link.error + ")");
      return false;
    }
    bytes = std::move(*link.bytes);
  }
  RecordRead read = DecodeRecord(bytes);
  if (!read.record) {
    replayProblem_ = ReplayProblem::kDamaged;
    Refuse(source + ": the run is damaged (" + read.error + ")");
    return false;
  }
  if (!read.record->build.SameGame(ThisBuild())) {
    replayProblem_ = ReplayProblem::kOtherVersion;
    Refuse(source + ": the run was played on another version of the game (" + read.record->build.Text() +
           "; this one is " + ThisBuild().Text() + ")");
    return false;
  }
  replayRecord_ = std::make_unique<SessionRecord>(std::move(*read.record));
  return true;
}

bool SessionDriver::Refuse(const std::string& message) {
  if (message.empty()) return false;
  err_ << message << '\n';
  if (refusal_.empty()) refusal_ = message;
  status_ = kRefused;
  return true;
}

SessionDriver::~SessionDriver() {
  // The observer writes into this driver's record file and recorder.
  GetWorld().System<InputSystem>().SetObserver(nullptr);
}

void SessionDriver::SaveInBackground() {
  saveInBackground_ = true;
  GetWorld().System<Prefs>().SaveInBackground();
}

void SessionDriver::SetAfterLevelSave(std::function<void(const std::string&)> afterSave) {
  afterLevelSave_ = std::move(afterSave);
}

std::optional<RecordedScreen> SessionDriver::ReplayScreen() const {
  if (!replayRecord_) return std::nullopt;
  return replayRecord_->screens.front().screen;
}

bool SessionDriver::ResumeAllowed() const {
  return levelSave_ && !options_.level && !options_.skipTutorial && prefs_ && prefs_->CanSave();
}

bool SessionDriver::Start() {
  World& world = GetWorld();
  InputSystem& input = world.System<InputSystem>();
  const glm::vec2 scale = ScreenOf(world) / script_.RecordedOn();
  for (ScriptEvent& e : script_.events) input.Queue().Push(ToTouch(e, scale));
  script_.events = std::vector<ScriptEvent>();  // the queue holds them now: a long script is kept once
  if (!replayRecord_) recorder_ = &world.System<SessionRecorder>();
  input.SetObserver([this](const TouchEvent& t) {
    if (record_) Record(t);
    if (recorder_) recorder_->Observe(t);
  });
  // A person's level is kept in the data folder, where one saves.
  if (!Scripted() && !session_.KeepsNothing() && !session_.DataDir().empty()) {
    levelSave_ = std::make_unique<LevelSave>(session_.DataDir());
    levelSave_->SetAfterChange(afterLevelSave_);
    if (saveInBackground_) levelSave_->WriteInBackground();
  }
  if (!session_.KeepsNothing()) prefs_ = &world.System<Prefs>();
  bool resumed = false;
  std::function<void(World&)> load;
  if (replayRecord_) {
    replay_ = std::make_unique<RecordReplay>(world, *replayRecord_);
    load = [this](World&) {
      if (!replay_->Begin()) throw TuningError("the run cannot be replayed: its scene starts where no scene can");
    };
  } else {
    load = [this, &resumed](World& w) {
      resumed = ResumeAllowed() && TryResume();
      if (!resumed) w.LoadScene(0);
    };
  }
  if (!session_.Start(load)) {
    Refuse(session_.Error());
    return false;
  }
  resumed_ = resumed;
  started_ = true;
  if (prefs_) {
    for (const Prefs::Notice& n : prefs_->LoadNotices()) world.System<Notices>().Post(n.text, n.detail);
    FollowSaves();  // the first run's keys are saved as the scene starts
  }
  if (!notice_.empty()) world.System<Notices>().Post(notice_, noticeDetail_);
  if (ControllerScript* c = ControllerScript::Instance) wasGame_ = c->isGame;
  if (options_.autoplay)
    player_ = std::make_unique<AutoPlayer>(world, options_.balance.skills.front(), session_.Seed());
  tracker_.emplace(world, session_.Seed());
  state_ = ScreenStateOf(world);
  stateFrames_ = 0;
  return true;
}

void SessionDriver::BeforeStep() {
  if (replay_) replay_->BeforeStep();
  if (recorder_) recorder_->FollowScreen();
  if (!player_) return;
  if (frontEnd_ == FrontEnd::kShown && IsScreen(state_) && stateFrames_ < kLinger) return;
  player_->Think();
}

bool SessionDriver::AfterStep() {
  if (over_) return true;
  ++steps_;
  tracker_->AfterFrame();
  FollowState();
  FollowSaves();
  FollowLevelSave();
  FollowShare();
  if (replay_ && replay_->Done()) EndReplay();
  const bool ended = options_.untilEnd && options_.levels == 0 && !tracker_->SceneChanged() && tracker_->LevelEnded();
  const bool enoughWins = options_.levels > 0 && tracker_->SceneChanged() && tracker_->Wins() >= options_.levels;
  const bool shotsTaken = !taken_.empty() && takenCount_ == taken_.size();
  over_ = over_ || ended || enoughWins || shotsTaken || (bound_ > 0 && steps_ >= bound_);
  return over_;
}

bool SessionDriver::Step() {
  if (over_) return true;
  BeforeStep();
  try {
    GetWorld().Step();
  } catch (const TuningError& e) {
    Fail(e.what(), kRefused);
    return true;
  }
  return AfterStep();
}

std::string SessionDriver::ScreenshotDue() {
  if (stateFrames_ < kSettled) return {};
  for (size_t i = 0; i < taken_.size(); ++i) {
    if (!taken_[i] && options_.screenshotsOn[i].state == state_) {
      taken_[i] = true;
      ++takenCount_;
      return options_.screenshotsOn[i].path;
    }
  }
  return {};
}

void SessionDriver::Fail(const std::string& message, int status) {
  err_ << message << '\n';
  failed_ = true;
  over_ = true;
  if (status_ == 0) status_ = status;
}

std::string SessionDriver::StateDump() { return DumpState(GetWorld()); }

int SessionDriver::Finish(int frontEndStatus) {
  if (finished_) return status_;
  finished_ = true;
  if (status_ == 0) status_ = frontEndStatus;
  // A window closed or a bound reached in the middle of a level: kept for later.
  if (started_ && !failed_) SaveLevelNow();
  if (levelSave_) {
    levelSave_->Settle();
    if (const std::optional<std::string> outcome = levelSave_->TakeOutcome()) NoteLevelSave(*outcome);
  }
  if (started_ && !failed_ && !options_.saveRun.empty() && recorder_) {
    std::string bytes = recorder_->Recordable() ? EncodeRecord(recorder_->Snapshot()) : std::string();
    if (bytes.empty() || bytes.size() > SessionRecord::kMaxFileBytes) {
      err_ << options_.saveRun << ": the last level cannot be kept as a run\n";
      if (status_ == 0) status_ = kFailed;
    } else if (AtomicWriteResult w = AtomicWriteFile(options_.saveRun, bytes); !w.ok) {
      err_ << options_.saveRun << ": cannot write the run (" << w.error << ")\n";
      if (status_ == 0) status_ = kFailed;
    }
  }
  if (started_ && !failed_ && replay_) {
    const BuildFingerprint& here = ThisBuild();
    if (!replayMatched_ && replay_->Done() && replay_->Record().build.machine == here.machine) {
      err_ << "gemspire: the replay did not end in the state its run was in\n";
      if (status_ == 0) status_ = kFailed;
    } else if (!replayMatched_ && replay_->Done()) {
      err_ << "gemspire: the run was played on " << replay_->Record().build.machine << " and replayed on "
           << here.machine << ", whose numbers differ in their last digits: its end state is not compared\n";
    }
  }
  if (started_ && !failed_) WriteResults();
  if (prefs_) prefs_->SaveNow();  // a last try for a save still owed
  FollowSaves();
  // What counts is whether the last save landed: saves that failed while the
  // disk was full and landed later lost nothing.
  if (status_ == 0 && prefs_ && prefs_->CanSave() && !prefs_->Persisted()) status_ = kNotSaved;
  return status_;
}

void SessionDriver::WriteResults() {
  if (record_) {
    if (!screenLineWritten_) WriteScreenLine();
    record_->flush();
    FollowRecord();
    if (recordFailed_ && status_ == 0) status_ = kFailed;
  }
  tracker_->End();
  if (options_.levels > 0) tracker_->DropUnplayedLast();
  if (!options_.dumpState.empty()) {
    finalDump_ = StateDump();
    if (options_.dumpState == "-") {
      out_ << finalDump_ << '\n';
    } else {
      std::ofstream file(options_.dumpState);
      file << finalDump_ << '\n';
      file.close();  // a full disk shows only once the last of it is written
      if (!file) {
        err_ << options_.dumpState << ": cannot write the state dump\n";
        if (status_ == 0) status_ = kFailed;
      }
    }
  }
  std::ostream& summary = options_.dumpState == "-" ? err_ : out_;
  for (const LevelSummary& l : tracker_->Levels()) summary << l.ToJson() << '\n';
}

const std::vector<LevelSummary>& SessionDriver::Levels() const {
  static const std::vector<LevelSummary> kNone;
  return tracker_ ? tracker_->Levels() : kNone;
}

void SessionDriver::Record(const TouchEvent& t) {
  // Touches are written in the front end's screen pixels after a line giving
  // that screen's size, so a replay on another screen scales them. The line
  // waits for the first touch: a window may be resized as it opens.
  if (!screenLineWritten_) WriteScreenLine();
  *record_ << FormatScriptEvent(ToScript(t)) << '\n';
  record_->flush();  // a window may be closed or killed at any time
  FollowRecord();
}

void SessionDriver::FollowRecord() {
  // A record that stops short would replay another game: said once, and the
  // run ends with kFailed.
  if (*record_ || recordFailed_) return;
  recordFailed_ = true;
  err_ << options_.recordFile << ": cannot write the record file\n";
}

void SessionDriver::WriteScreenLine() {
  *record_ << FormatScreenLine(ScreenOf(GetWorld())) << '\n';
  screenLineWritten_ = true;
}

void SessionDriver::FollowSaves() {
  // Saves the store skips by design (no folder, a file left alone) were said
  // as the run started. Saves that fail are a notice held while they fail
  // (said once), cleared with a word when one lands again.
  if (!prefs_ || !prefs_->CanSave()) return;
  Notices& notices = GetWorld().System<Notices>();
  const bool failing = !prefs_->Persisted() && prefs_->FailedSaves() > 0;
  if (failing) {
    const Prefs::Notice& n = prefs_->SaveFailure();
    notices.Hold(kSaveNotice, n.text, n.detail);
  } else if (notices.Holding(kSaveNotice)) {
    notices.Clear(kSaveNotice);
    notices.Post("Progress is saved again");
  }
}

void SessionDriver::FollowState() {
  const ScreenState now = ScreenStateOf(GetWorld());
  stateFrames_ = now == state_ ? stateFrames_ + 1 : 0;
  state_ = now;
}

// ---------------------------------------------------------------------------
// The level in play, kept for later

void SessionDriver::Unresumable(const std::string& why) {
  // One line: the notice's, with the file and the reason as its detail.
  noticeDetail_ = levelSave_->MoveAside(why);
  notice_ = std::string(LevelSave::kNotRestored);
}

bool SessionDriver::TryResume() {
  World& world = GetWorld();
  LevelSave::Loaded loaded = levelSave_->Read();
  if (!loaded.found) return false;
  if (!loaded.record) {
    Unresumable("cannot continue the level it holds: it is damaged (" + loaded.problem + ")");
    return false;
  }
  const SessionRecord& rec = *loaded.record;
  if (!(rec.build == ThisBuild())) {
    Unresumable("cannot continue the level it holds: another build played it (" + rec.build.Text() + "; this one is " +
                ThisBuild().Text() + ")");
    return false;
  }
  const int stored = prefs_->GetInt(pref_keys::kLevel, 1);
  const int then = StoredInt(rec.prefs, pref_keys::kLevel, 1);
  if (stored == then + 1 && rec.replayedLevel == 0) {
    // CONTINUE was pressed and the record not yet removed: the win is in the store.
    levelSave_->Remove();
    world.GetLog().Write(levelSave_->Path() + ": the level it holds was won and left; removed it");
    return false;
  }
  if (stored != then) {
    Unresumable("cannot continue the level it holds: it was played at level " + std::to_string(then) +
                ", and the store is at level " + std::to_string(stored));
    return false;
  }

  // The wall time the replay takes, for the log line (and the benchmarks).
  const auto began = std::chrono::steady_clock::now();
  const std::vector<Prefs::Entry> before = prefs_->Entries();
  Analytics& analytics = world.System<Analytics>();
  const size_t sent = analytics.Sent().size();
  UiSystem& ui = world.System<UiSystem>();
  const RecordedScreen live{{ui.ScreenWidth(), ui.ScreenHeight()}, ui.PixelRatio(), ui.Insets()};
  const bool nothingDrawn = world.NothingDrawn();
  prefs_->HoldSaves();
  world.SetQuiet(true);
  world.SetNothingDrawn(true);
  RecordReplay replay(world, rec);
  bool ok = replay.Begin();
  while (ok && !replay.Done()) {
    replay.BeforeStep();
    recorder_->FollowScreen();
    world.Step();
  }
  ok = ok && replay.Matches();
  world.SetQuiet(false);
  world.SetNothingDrawn(nothingDrawn);
  ui.SetScreen(live.size, live.pixelRatio, live.insets);
  if (!ok) {
    // Undone: the store as it was, the clock and the sources of a new run.
    prefs_->ReplaceAll(before);
    prefs_->ReleaseSaves();
    analytics.ForgetAfter(sent);
    world.RestartClock(session_.Seed());
    ui.SetPointer({});
    world.System<InputSystem>().Queue().Clear();
    Unresumable("cannot continue the level it holds: replayed, it did not come to the state it was saved in");
    return false;
  }
  prefs_->ReleaseSaves();
  levelWritten_ = true;
  levelWrittenAt_ = world.FrameCount();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
  world.GetLog().Write("Continued level " + std::to_string(rec.level) + " from " + levelSave_->Path() + ", at frame " +
                       std::to_string(rec.frame) + ", replaying " + std::to_string(rec.frame - rec.start.frame) +
                       " frames in " + std::to_string(ms) + " ms");
  // Shown paused, as a player who left and came back finds it (the game
  // decides what absence does on the screen it is on: nothing on the end screens).
  world.System<InputSystem>().Queue().Push(TouchEvent::Away(world.FrameCount()));
  return true;
}

void SessionDriver::FollowLevelSave() {
  if (!levelSave_ || !recorder_) return;
  if (const std::optional<std::string> outcome = levelSave_->TakeOutcome()) NoteLevelSave(*outcome);
  World& world = GetWorld();
  ControllerScript* c = ControllerScript::Instance;
  const bool isGame = c && c->isGame;
  const bool gameChanged = isGame != wasGame_;
  wasGame_ = isGame;
  if (tracker_->SceneChanged()) {
    if (levelWritten_) levelSave_->Remove();
    levelWritten_ = false;
    return;
  }
  if (MenuUIScript::Instance && MenuUIScript::Instance->Leaving()) {
    // The scene ends the normal way: nothing to come back to.
    if (levelWritten_) levelSave_->Remove();
    levelWritten_ = false;
    return;
  }
  if (!world.System<PlayStats>().started) return;
  const bool entered = stateFrames_ == 0 && WrittenOnEntry(state_);
  const bool due = isGame && world.FrameCount() - levelWrittenAt_ >= kLevelSaveEvery;
  if (gameChanged || entered || due) WriteLevel();
}

void SessionDriver::SaveLevelNow() {
  if (!levelSave_ || !recorder_ || !started_) return;
  if (MenuUIScript::Instance && MenuUIScript::Instance->Leaving()) return;
  if (!GetWorld().System<PlayStats>().started) return;
  WriteLevel();
}

void SessionDriver::WriteLevel() {
  World& world = GetWorld();
  levelWrittenAt_ = world.FrameCount();
  if (!prefs_ || !prefs_->CanSave() || !recorder_->Recordable()) return;
  const std::string bytes = EncodeRecord(recorder_->Snapshot());
  std::string error;
  if (bytes.size() > SessionRecord::kMaxFileBytes) {
    error = "the level has grown past " + std::to_string(SessionRecord::kMaxFileBytes / 1024) + " KB";
  } else if (levelSave_->Write(bytes, error)) {
    levelWritten_ = true;
    if (!levelSave_->InBackground()) NoteLevelSave({});
    return;
  }
  NoteLevelSave(error);
}

void SessionDriver::NoteLevelSave(const std::string& error) {
  if (error.empty()) {
    levelSaveError_.clear();
    return;
  }
  // The last record written stays: an earlier moment of the same level.
  if (levelSaveError_ != error) GetWorld().GetLog().Write(levelSave_->Path() + ": not written (" + error + ")");
  levelSaveError_ = error;
}

// ---------------------------------------------------------------------------
// Watching a shared run

void SessionDriver::EndReplay() {
  if (over_) return;
  replayMatched_ = replay_->Matches();
  over_ = true;
}

void SessionDriver::SkipToEnd() {
  if (!replay_ || over_) return;
  World& world = GetWorld();
  const bool nothingDrawn = world.NothingDrawn();
  world.SetQuiet(true);
  world.SetNothingDrawn(true);
  // Up to the last frame but one: the front end's own next step ends the
  // replay, as a step of its loop always does.
  while (world.FrameCount() + 1 < replay_->Record().frame && !Step()) {
  }
  world.SetQuiet(false);
  world.SetNothingDrawn(nothingDrawn);
}

void SessionDriver::FollowShare() {
  Sharing* sharing = GetWorld().FindSystem<Sharing>();
  if (!sharing || !sharing->TakeRequest()) return;
  const std::string link = RunLink(sharePage_);
  if (link.empty())
    GetWorld().GetLog().Write("This run cannot be shared: it is too long for a link");
  else
    sharing->Send(link);
}

std::string SessionDriver::RunLink(const std::string& page) {
  if (!recorder_ || !started_ || !recorder_->Recordable()) return {};
  const std::string bytes = EncodeRecord(recorder_->Snapshot());
  if (bytes.size() > SessionRecord::kMaxFileBytes) return {};
  return MakeRunLink(page, bytes);
}

}  // namespace gs
