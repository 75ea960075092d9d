#include "game/runner/game_session.h"

#include <chrono>

#include "game/progress/first_run_keys.h"
#include "game/progress/pref_keys.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_tuning.h"
#include "game/scene/tuning_reader.h"
#include "platform/core/notices.h"
#include "platform/files/data_dir.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"

namespace gs {

namespace {
uint32_t ClockSeed() {
  const auto t = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(t ^ (t >> 32));
}

void RegisterGame(World& world) {
  world.RegisterScene("Game", [](World& w) { BuildGameScene(w); });
}

}  // namespace

std::string GameSession::CheckSceneData() {
  try {
    LoadSceneTuning();
  } catch (const TuningError& e) {
    return e.what();
  }
  return {};
}

GameSession::GameSession(const RunnerOptions& options)
    : options_(options), seed_(options.seed ? *options.seed : ClockSeed()) {
  if (options_.noDataDir) {
    // Everything in memory: the store keeps its values for this run only.
    world_ = std::make_unique<World>(seed_);
    world_->System<Prefs>().SetFolder("");
    world_->System<Analytics>().SetFolder("");
    return;
  }
  if (!options_.dataDir.empty()) DataDir::Use(options_.dataDir);
  dataDir_ = DataDir::Path();
  world_ = std::make_unique<World>(seed_);
  world_->System<Prefs>().SetFolder(dataDir_);
  world_->System<Analytics>().SetFolder(dataDir_);
}

// The world goes first: its store's last write lands while the data folder
// is still this run's.
GameSession::~GameSession() { world_.reset(); }

std::string GameSession::TakeDataFolder(bool named) {
#ifdef __EMSCRIPTEN__
  // The browser's folder is the page's own (its tabs agree among themselves),
  // and Node's runs are tools; flock() there only pretends.
  (void)named;
  return {};
#else
  if (dataDir_.empty() || options_.noDataDir) return {};
  switch (lock_.Take(dataDir_)) {
    case DataFolderLock::Result::Taken:
      return {};
    case DataFolderLock::Result::Failed:
      // Nobody can be kept out; the run goes on as before locks.
      world_->GetLog().Write("Data folder: " + lock_.Error() + "; playing without the lock");
      return {};
    case DataFolderLock::Result::InUse:
      break;
  }
  const std::string holder = dataDir_ + " is in use by another run of the game (" + lock_.Holder() + ")";
  if (named) return dataDir_ + ": cannot use it as the data folder (" + holder + ")";
  // The player's own folder, open in another window: this one plays, and
  // writes nothing there.
  inMemory_ = true;
  dataDir_.clear();
  world_->System<Prefs>().SetFolder("");
  world_->System<Analytics>().SetFolder("");
  world_->System<Notices>().Post("Gemspire is already open on this data folder; this window plays without saving",
                                 holder);
  return {};
#endif
}

bool GameSession::Start(const std::function<void(World&)>& load) {
  // Nothing touches the data folder before this, so a run refused over a bad
  // option or input file leaves no trace there. Without a usable folder
  // nothing is persisted; the store says so once.
  if (DataDir::Ensure(dataDir_)) world_->GetLog().OpenFile(dataDir_ + "/" + std::string(kLogFileName));
  Prefs& prefs = world_->System<Prefs>();
  if (options_.level || options_.skipTutorial) {
    // As if the player had got there: a first run's keys first, then the level
    // or the finished tutorial on top.
    CreateFirstRunKeys(prefs);
    if (options_.level) prefs.SetInt(pref_keys::kLevel, *options_.level);
    if (options_.skipTutorial) prefs.SetInt(pref_keys::kEducation, 1);
  }
  RegisterGame(*world_);
  try {
    if (load)
      load(*world_);
    else
      world_->LoadScene(0);
  } catch (const TuningError& e) {
    error_ = e.what();
    return false;
  }
  return true;
}

}  // namespace gs
