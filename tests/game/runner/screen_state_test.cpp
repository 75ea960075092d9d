// The screen states' names: the dump writes them and --screenshot-on reads
// them back, so each name must lead to its own state and no other.
#include "game/runner/screen_state.h"

#include <gtest/gtest.h>

#include <set>

namespace gs {
namespace {

TEST(ScreenStateNames, EveryNameTheDumpWritesReadsBackAsItsOwnState) {
  const char* names[] = {"menu",   "settings",   "levels",      "tutorial", "playing",
                         "paused", "chestPhase", "chestOpened", "finished", "gameOver"};
  std::set<ScreenState> seen;
  for (const char* name : names) {
    const std::optional<ScreenState> state = ScreenStateNamed(name);
    ASSERT_TRUE(state) << name;
    EXPECT_EQ(ScreenStateName(*state), name);
    EXPECT_TRUE(seen.insert(*state).second) << name << " names a state another name has";
  }
  for (const char* wrong : {"", "Menu", "game_over", "lobby"}) EXPECT_FALSE(ScreenStateNamed(wrong)) << wrong;
}

}  // namespace
}  // namespace gs
