#pragma once
// One run of the game: the world with its seed, the player's data folder wired
// to the preferences, analytics and log, and the game scene registered and
// loaded. Every front end starts the game through here, by the session driver.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/runner/runner_options.h"
#include "platform/core/world.h"
#include "platform/files/data_folder_lock.h"

namespace gs {

class GameSession {
 public:
  // The debug log's file in the data folder.
  static constexpr std::string_view kLogFileName = "gemspire.log";

  explicit GameSession(const RunnerOptions& options);
  ~GameSession();

  World& GetWorld() { return *world_; }
  uint32_t Seed() const { return seed_; }
  const std::string& DataDir() const { return dataDir_; }
  // Prepares the preferences as the options ask and loads the first scene,
  // by `load` when given (a saved level continued). Returns false, with the
  // reason in Error(), when the scene data is wrong.
  bool Start(const std::function<void(World&)>& load = {});
  const std::string& Error() const { return error_; }

  // Takes the data folder for this run (data_folder_lock.h), before anything
  // is written in it. A folder another run holds: refused when it was named
  // (the message; the run should end with SessionDriver::kRefused), else this
  // run plays on a store in memory and says so on screen (a notice). Empty
  // when the run may go on.
  std::string TakeDataFolder(bool named);
  // Whether this run keeps nothing in the data folder: asked to (--balance's
  // runs), or because another run holds it.
  bool KeepsNothing() const { return options_.noDataDir || inMemory_; }

  // Reads and checks every tuning file of the game scene without building
  // it, so that a wrong one is found before a run touches the data folder.
  // Empty, or the message naming the file and the field (and the line, for
  // text that is not JSON).
  static std::string CheckSceneData();

 private:
  RunnerOptions options_;
  uint32_t seed_;
  std::string dataDir_;
  std::string error_;
  std::unique_ptr<World> world_;
  DataFolderLock lock_;
  bool inMemory_ = false;
};

}  // namespace gs
