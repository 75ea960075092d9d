#pragma once
// The screen a run is on, as the state dump's "state" reports it and the
// options (--screenshot-on STATE:FILE) name it. The driver, the built-in
// player and the front ends compare these values, never their names, so a
// misspelt screen does not compile.
#include <iosfwd>
#include <optional>
#include <string_view>

namespace gs {

class World;

enum class ScreenState {
  kMenu,
  kSettings,  // the menu's settings panel
  kLevels,    // the menu's levels panel
  kTutorial,
  kPlaying,
  kPaused,
  kChestPhase,
  kChestOpened,
  kFinished,
  kGameOver,
};

// The screen the world shows now.
ScreenState ScreenStateOf(World& world);

// The name the dump and the options use ("chestPhase").
std::string_view ScreenStateName(ScreenState state);
// The state of that name; empty for a name that is none.
std::optional<ScreenState> ScreenStateNamed(std::string_view name);

std::ostream& operator<<(std::ostream& out, ScreenState state);

}  // namespace gs
