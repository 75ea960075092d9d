/*
 * Works out which screen the world shows, and converts between screens and their names. Nothing is
 * remembered between calls: the answer is read afresh from the play statistics and the live
 * scripts. Several conditions can hold at once, so the order of the tests decides and the first
 * match wins. One table serves the names in both directions.
 */
#include "game/runner/screen_state.h"

#include <array>
#include <ostream>
#include <utility>

#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/spawn/spawn_script.h"
#include "game/ui/menu_ui_script.h"

namespace gs {

namespace {

// A new screen needs a row here and a larger array size; without its row it prints as "?" and
// cannot be found by name.
constexpr std::array<std::pair<ScreenState, std::string_view>, 10> kNames{{
    {ScreenState::kMenu, "menu"},
    {ScreenState::kSettings, "settings"},
    {ScreenState::kLevels, "levels"},
    {ScreenState::kTutorial, "tutorial"},
    {ScreenState::kPlaying, "playing"},
    {ScreenState::kPaused, "paused"},
    {ScreenState::kChestPhase, "chestPhase"},
    {ScreenState::kChestOpened, "chestOpened"},
    {ScreenState::kFinished, "finished"},
    {ScreenState::kGameOver, "gameOver"},
}};

}  // namespace

ScreenState ScreenStateOf(World& world) {
  const PlayStats& stats = world.System<PlayStats>();
  // Each of the three scripts may be null, so every use below tests its pointer first.
  ControllerScript* c = ControllerScript::Instance;
  MenuUIScript* ui = MenuUIScript::Instance;
  SpawnScript* s = SpawnScript::Instance;
  if (stats.gameOver) return ScreenState::kGameOver;
  if (stats.finished) return ScreenState::kFinished;
  // Must come before the plain chest test, which an opened chest passes too.
  if (s && s->chest && c && !c->isGame && s->openChestCounter >= SpawnScript::kChestKnocks)
    return ScreenState::kChestOpened;
  if (s && s->chest) return ScreenState::kChestPhase;
  if (ui && ui->cps == ControlPanelState::Education) return ScreenState::kTutorial;
  // The pause menu always exists; it is showing when it stands at its home position.
  if (ui && ui->pauseMenu && ui->pauseMenu->ActiveInHierarchy() && c && !c->isGame &&
      glm::distance(ui->pauseMenu->LocalPosition(), ui->pauseMenuPos) < 1.f)
    return ScreenState::kPaused;
  // Tested after the chest and the tutorial, so a running game under either of them is not
  // reported as playing.
  if (c && c->isGame) return ScreenState::kPlaying;
  if (ui && ui->inLevels) return ScreenState::kLevels;
  if (ui && ui->inSettings) return ScreenState::kSettings;
  // Also the answer when none of the scripts exists and no level has ended.
  return ScreenState::kMenu;
}

// The view points into the table's string literals, so it stays valid for the whole run.
std::string_view ScreenStateName(ScreenState state) {
  for (const auto& [s, name] : kNames)
    if (s == state) return name;
  return "?";
}

// The match is exact, capitals included: "chestphase" finds nothing.
std::optional<ScreenState> ScreenStateNamed(std::string_view name) {
  for (const auto& [s, n] : kNames)
    if (n == name) return s;
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, ScreenState state) { return out << ScreenStateName(state); }

}  // namespace gs
