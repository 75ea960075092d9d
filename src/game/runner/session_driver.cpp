#include "game/runner/session_driver.h"

#include <fstream>
#include <ostream>
#include <utility>
#include <vector>

#include "game/runner/auto_player.h"
#include "game/runner/run_paths.h"
#include "game/runner/state_dump.h"
#include "game/scene/tuning_reader.h"
#include "platform/core/notices.h"
#include "platform/input/input_system.h"
#include "platform/store/data_dir.h"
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

int64_t BoundOf(const RunnerOptions& o, FrontEnd frontEnd, bool scripted) {
  if (o.framesGiven) return o.frames;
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
  if (!options_.recordFile.empty()) {
    record_ = std::make_unique<std::ofstream>(options_.recordFile);
    if (Refuse(*record_ ? "" : options_.recordFile + ": cannot write the record file")) return;
  }
  // Last, once nothing else can refuse the run: the lock file is its first
  // write in the folder.
  Refuse(session_.TakeDataFolder(DataDir::Named()));
}

bool SessionDriver::Refuse(const std::string& message) {
  if (message.empty()) return false;
  err_ << message << '\n';
  if (refusal_.empty()) refusal_ = message;
  status_ = kRefused;
  return true;
}

SessionDriver::~SessionDriver() {
  // The observer writes into this driver's record file.
  if (record_) GetWorld().System<InputSystem>().SetObserver(nullptr);
}

bool SessionDriver::Start() {
  World& world = GetWorld();
  InputSystem& input = world.System<InputSystem>();
  const glm::vec2 scale = ScreenOf(world) / script_.RecordedOn();
  for (ScriptEvent& e : script_.events) input.Queue().Push(ToTouch(e, scale));
  script_.events = std::vector<ScriptEvent>();  // the queue holds them now: a long script is kept once
  if (record_) input.SetObserver([this](const TouchEvent& t) { Record(t); });
  if (!session_.Start()) {
    Refuse(session_.Error());
    return false;
  }
  started_ = true;
  if (!session_.KeepsNothing()) {
    prefs_ = &world.System<Prefs>();
    for (const Prefs::Notice& n : prefs_->LoadNotices()) world.System<Notices>().Post(n.text, n.detail);
    FollowSaves();  // the first run's keys are saved as the scene starts
  }
  if (options_.autoplay)
    player_ = std::make_unique<AutoPlayer>(world, options_.balance.skills.front(), session_.Seed());
  tracker_.emplace(world, session_.Seed());
  state_ = ScreenStateOf(world);
  stateFrames_ = 0;
  return true;
}

void SessionDriver::BeforeStep() {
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
  const bool ended = options_.untilEnd && options_.levels == 0 && !tracker_->SceneChanged() && tracker_->LevelEnded();
  const bool enoughWins = options_.levels > 0 && tracker_->SceneChanged() && tracker_->Wins() >= options_.levels;
  const bool shotsTaken = !taken_.empty() && takenCount_ == taken_.size();
  over_ = ended || enoughWins || shotsTaken || (bound_ > 0 && steps_ >= bound_);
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

}  // namespace gs
