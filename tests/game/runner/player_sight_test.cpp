// The built-in player reads only what a player can see. It counts its runs in
// a row from what each of its throws did, and that count is the game's own
// whenever a throw has shown its result; and it keeps the shot delay by its
// own clock, so that no release of its own is refused by the delay, after a
// throw or after the laser's beam. The cases are levels whose games hold
// lasers, fireballs and bonuses that join the chain after a run.
#include <gtest/gtest.h>

#include <string>

#include "game/level/controller_script.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/ui/menu_ui_script.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {
namespace {

struct SightCase {
  int level;
  uint32_t seed;
  Skill skill;
};

class PlayerSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(PlayerSight, CountsTheRunsInARowAndKeepsTheShotDelay) {
  const SightCase& p = GetParam();
  RunnerOptions o;
  o.headless = true;
  o.noDataDir = true;
  o.seed = p.seed;
  o.level = p.level;
  o.skipTutorial = true;
  GameSession session(o);
  World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  world.System<UiSystem>().SetScreenSize(1080, 1920);
  int refused = 0, releases = 0;
  world.System<InputSystem>().SetObserver([&](const TouchEvent& e) {
    const MenuUIScript* ui = MenuUIScript::Instance;
    if (e.type != TouchEvent::Type::Up || !ui || ui->cps != ControlPanelState::Ball) return;
    ++releases;
    refused += ui->delayBwShots;
  });
  ASSERT_TRUE(session.Start()) << session.Error();
  AutoPlayer player(world, p.skill, p.seed);
  int compared = 0, lasers = 0;
  bool laser = false;
  for (int frame = 0; frame < 36000; ++frame) {
    player.Think();
    world.Step();
    const ControllerScript* c = ControllerScript::Instance;
    const MenuUIScript* ui = MenuUIScript::Instance;
    if (!c || !ui || world.ScenesLoaded() > 1) break;  // the level is over
    const bool laserNow = ui->cps == ControlPanelState::Laser;
    lasers += laserNow && !laser;
    laser = laserNow;
    if (!c->isGame || player.Judging()) continue;
    ++compared;
    ASSERT_EQ(player.CountedCombo(), c->comboCounter) << "frame " << world.FrameCount();
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(releases, 10);
  EXPECT_EQ(refused, 0) << "releases within the shot delay, of " << releases;
  // The case still holds the laser it was chosen for.
  EXPECT_GE(lasers, 1);
}

INSTANTIATE_TEST_SUITE_P(AutoPlayer, PlayerSight,
                         ::testing::Values(
                             // Two lasers, and runs in a row.
                             SightCase{6, 1, Skill::kExpert},
                             // A laser, and a bonus that joins the chain while a ball flies.
                             SightCase{14, 18, Skill::kExpert},
                             // A person's hand misses now and then: its count follows what it struck.
                             SightCase{5, 5, Skill::kCasual}),
                         [](const ::testing::TestParamInfo<SightCase>& i) {
                           return "Level" + std::to_string(i.param.level) + "Seed" + std::to_string(i.param.seed) +
                                  SkillName(i.param.skill);
                         });

}  // namespace
}  // namespace gs
