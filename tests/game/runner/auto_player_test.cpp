// The built-in player's planning: a strike played on a board gives the chain
// The built-in player's planning: a strike played on a board gives the chain
// the game's own rules would leave (which stretch goes is the rules' own
// table, chain_rules_test.cpp; here, what the board keeps of it), and the
// strike chosen is the one a good player makes (the biggest run, a ring
// dropped rather than stranded above, a pair built under a ring for the
// waiting ball, a fireball at the top), and the novice takes what it sees in
// front of it.
#include "game/runner/auto_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/random.h"

namespace gs {
namespace {

using Board = AutoPlayer::Board;
using Ball = AutoPlayer::Ball;
using Option = AutoPlayer::Option;

// Digits are jewels of that colour; L, P, T, O and B are the laser, pause,
// transparent, pointer and bomb pickups. Spaces are ignored.
Board MakeBoard(const std::string& chain, std::vector<int> rings = {}) {
  Board b;
  b.colours = 4;
  // The sizes the game's own scene gives: the jewels' and the thrown ball's
  // volume radii in level.json, the bomb's and the ring's volumes in the
  // bonus templates, the jewel line half the column's radius.
  b.jewelRadius = 0.09f;
  b.ballRadius = 0.07f;
  b.bombRadius = 0.1f;
  b.ringHalfHeight = 0.04f;
  b.jewelLine = 0.5f;
  for (char ch : chain) {
    if (ch == ' ') continue;
    Board::Entry e;
    if (ch >= '0' && ch <= '9') {
      e.colour = ch - '0';
    } else {
      e.kind = ch == 'L'   ? Board::kLaser
               : ch == 'P' ? Board::kPause
               : ch == 'T' ? Board::kTransparent
               : ch == 'O' ? Board::kPointer
               : ch == 'B' ? Board::kBomb
                           : Board::kOther;
    }
    b.chain.push_back(e);
  }
  for (int i = 0; i < static_cast<int>(b.chain.size()) + 40; ++i)
    b.slotY.push_back(6.f - 0.18f * static_cast<float>(i));
  b.rings = std::move(rings);
  return b;
}

std::string ChainOf(const Board& b) {
  std::string s;
  for (const Board::Entry& e : b.chain)
    s += e.kind == Board::kJewel ? static_cast<char>('0' + e.colour) : e.kind == Board::kLaser ? 'L' : '*';
  return s;
}

Ball Jewel(int c) { return {Ball::kJewel, c}; }
const Ball kFire{Ball::kFireball, -1};
const Ball kClear{Ball::kTransparent, -1};

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

struct StrikeCase {
  const char* name;
  std::string chain;
  std::vector<int> rings;
  Ball ball;
  int struck;
  std::string left;  // the chain afterwards
  int removed;
  int ringsDropped;
  bool run;
};

class PlannerStrike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(PlannerStrike, LeavesTheChainTheGameWould) {
  const StrikeCase& c = GetParam();
  Board b = MakeBoard(c.chain, c.rings);
  const AutoPlayer::Gain g = AutoPlayer::Strike(b, c.ball, c.struck);
  EXPECT_EQ(ChainOf(b), c.left);
  EXPECT_EQ(g.removed, c.removed);
  EXPECT_EQ(g.ringsDropped, c.ringsDropped);
  EXPECT_EQ(g.run, c.run);
  EXPECT_EQ(static_cast<int>(b.rings.size()), static_cast<int>(c.rings.size()) - c.ringsDropped);
}

const std::string k30 = Repeat("0123", 7) + "01";  // no two neighbours alike
const std::string k20 = Repeat("0123", 5);

INSTANTIATE_TEST_SUITE_P(AutoPlayer, PlannerStrike,
                         ::testing::Values(
                             // 2 1 1 0 with a 1 joining at 3: the run [1, 3] goes and the 0 below falls.
                             StrikeCase{"RunAndHead", "2110", {}, Jewel(1), 3, "2", 4, 0, true},
                             StrikeCase{"NoRun", "01", {}, Jewel(0), 1, "001", 0, 0, false},
                             StrikeCase{"WastedThrow", "0120", {}, Jewel(0), -1, "0120", 0, 0, false},
                             StrikeCase{"FireballOn10Of30", k30, {}, kFire, 10, "012", 27, 0, false},
                             StrikeCase{"FireballOnTheTop", "01230", {}, kFire, 0, "", 5, 0, false},
                             StrikeCase{"TransparentOn6Of20", k20, {}, kClear, 6, "012", 17, 0, false},
                             // A ring drops only below a run whose top stands strictly higher.
                             StrikeCase{"RunAboveTheRingDropsIt", "0121 100", {4}, Jewel(1), 4, "012", 5, 1, true},
                             StrikeCase{"RunFromTheRingLeavesIt", "0123 110", {4}, Jewel(1), 5, "0123", 4, 0, true},
                             // A struck pickup leaves the chain and the entries below close up.
                             StrikeCase{"PickupLeaves", "01L20", {}, Jewel(1), 2, "0120", 1, 0, false},
                             StrikeCase{"FireballTakesAPickupOnly", "01L20", {}, kFire, 2, "0120", 1, 0, false},
                             // The bomb's blast (radius 2) reaches about eleven slots up and down, and the ring.
                             StrikeCase{"BombBlast",
                                        Repeat("0123", 10) + "B" + Repeat("0123", 2),
                                        {34},
                                        Jewel(0),
                                        40,
                                        "0123012301230123012301230123012",
                                        18,
                                        1,
                                        false}),
                         [](const ::testing::TestParamInfo<StrikeCase>& i) { return std::string(i.param.name); });

// Options for every index a throw could reach on `b`, and a wasted throw.
std::vector<Option> OptionsFor(const Board& b, bool waste) {
  std::vector<int> reach;
  bool canWaste = false;
  AutoPlayer::Reachable(b, reach, canWaste);
  std::vector<Option> options;
  for (int k : reach) options.push_back({k, 0.f, 0.3f, true});
  if (waste) options.push_back({-1, 0.f, 0.3f, true});
  return options;
}

struct ChoiceCase {
  const char* name;
  std::string chain;
  std::vector<int> rings;
  Ball ready, next;
  bool waste;
  std::vector<int> good;  // the strikes a good player would make
};

class PlannerChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlannerChoice, MakesTheStrikeAGoodPlayerWould) {
  const ChoiceCase& c = GetParam();
  const Board b = MakeBoard(c.chain, c.rings);
  const std::vector<Option> options = OptionsFor(b, c.waste);
  const int o = AutoPlayer::ChooseOption(b, options, c.ready, c.next);
  ASSERT_GE(o, 0);
  const int struck = options[static_cast<size_t>(o)].struck;
  EXPECT_NE(std::find(c.good.begin(), c.good.end(), struck), c.good.end()) << "struck " << struck;
}

INSTANTIATE_TEST_SUITE_P(
    AutoPlayer, PlannerChoice,
    ::testing::Values(
        // The run at the top empties the chain; the one below only shortens it.
        ChoiceCase{"HighestRun", "0012001", {}, Jewel(0), {}, false, {0, 1, 2}},
        // Both runs would start at the ring and leave nothing below it to strike.
        ChoiceCase{"NeverStrandsAboveARing", "0120 11", {4}, Jewel(1), {}, true, {-1}},
        // A pickup at the ring is no jewel a throw could join: a run below it strands the chain.
        ChoiceCase{"NoRunThatLeavesOnlyAPickupUnderTheRing", "0120 P11", {4}, Jewel(1), {}, true, {-1, 4}},
        ChoiceCase{"DropsTheRing", "0121 1002", {4}, Jewel(1), {}, true, {4, 5}},
        // A 1 under the ring's 1 makes a pair that the waiting 1 turns into a run over the ring.
        ChoiceCase{"BuildsAPairUnderTheRing", "0121 02", {4}, Jewel(1), Jewel(1), true, {4}},
        // A fireball at the highest jewel it can reach takes the most, or drops the ring.
        ChoiceCase{"FireballAtTheTop", k30, {}, kFire, Jewel(0), false, {12}},
        ChoiceCase{"FireballAtTheRing", k30, {20}, kFire, Jewel(0), true, {20}},
        // Taking the last entry as a pickup empties the chain without a chest.
        ChoiceCase{"LeavesALoneBonus", "L", {}, Jewel(0), Jewel(0), true, {-1}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

// A board read from the scene lists its rings down the helix; one listed in
// any other order is the same board, and the choice is the same.
TEST(PlannerChoice, IsTheSameWhicheverOrderTheRingsAreListedIn) {
  Random random(11);
  int withRings = 0;
  for (int round = 0; round < 200; ++round) {
    std::string chain;
    const int length = random.Range(8, 40);
    for (int i = 0; i < length; ++i) chain += static_cast<char>('0' + random.Range(0, 4));
    std::vector<int> rings;
    for (int r = random.Range(2, 5); r > 0; --r) rings.push_back(random.Range(1, length));
    std::sort(rings.begin(), rings.end());
    Board inOrder = MakeBoard(chain, rings);
    inOrder.perCoil = 12;
    Board reversed = inOrder;
    std::reverse(reversed.rings.begin(), reversed.rings.end());
    const Ball ready = Jewel(random.Range(0, 4)), next = Jewel(random.Range(0, 4));
    const std::vector<Option> options = OptionsFor(inOrder, true);
    const int chosen = AutoPlayer::ChooseOption(inOrder, options, ready, next);
    EXPECT_EQ(AutoPlayer::ChooseOption(reversed, options, ready, next), chosen) << chain;
    EXPECT_EQ(AutoPlayer::ChooseOption(reversed, options, ready, Ball()),
              AutoPlayer::ChooseOption(inOrder, options, ready, Ball()))
        << chain;
    withRings += inOrder.rings.front() != inOrder.rings.back();
  }
  EXPECT_GT(withRings, 0);
}

// The novice, facing azimuth 0 and seeing 45 degrees either way. Each option
// is a strike at a chain index (-1: into the air) at an azimuth in degrees.
struct SightCase {
  const char* name;
  std::string chain;
  Ball ready;
  std::vector<std::pair<int, float>> options;
  int struck;  // the strike it makes
};

class NoviceSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(NoviceSight, TakesWhatItSeesInFrontOfIt) {
  const SightCase& c = GetParam();
  std::vector<Option> options;
  for (const auto& [k, azimuth] : c.options) options.push_back({k, azimuth, 0.3f, true});
  const int o = AutoPlayer::ChooseInSight(MakeBoard(c.chain), options, c.ready, 0.f, 45.f);
  ASSERT_GE(o, 0);
  EXPECT_EQ(options[static_cast<size_t>(o)].struck, c.struck);
}

INSTANTIATE_TEST_SUITE_P(
    AutoPlayer, NoviceSight,
    ::testing::Values(
        // A 2 at 4 or 5 of 110022 makes a run of three; at 0 nothing.
        SightCase{"TakesARunInSight", "110022", Jewel(2), {{0, 0.f}, {4, 30.f}}, 4},
        SightCase{"MissesARunOutOfSight", "110022", Jewel(2), {{0, 0.f}, {4, 90.f}}, 0},
        // A 1 at 2 of 110011 takes the whole chain, at 5 only the last three.
        SightCase{"TakesTheBiggestRunInSight", "110011", Jewel(1), {{5, 0.f}, {2, -40.f}}, 2},
        // A 2 at 3 of 0123 joins just below the 2.
        SightCase{"BuildsAPair", "0123", Jewel(2), {{0, 0.f}, {3, 25.f}}, 3},
        SightCase{"ThrowsStraightAheadWithNothingToMatch", "0101", Jewel(3), {{0, 30.f}, {1, 5.f}, {2, -20.f}}, 1},
        // Air in front and the jewels behind: it turns to the nearest of them.
        SightCase{"TurnsToTheNearestJewel", "0101", Jewel(3), {{-1, 0.f}, {2, 100.f}, {3, -70.f}}, 3},
        SightCase{"IntoTheAirOnlyWithNoStrike", "0101", Jewel(3), {{-1, 0.f}}, -1}),
    [](const ::testing::TestParamInfo<SightCase>& i) { return std::string(i.param.name); });

struct LaserCase {
  const char* name;
  std::string chain;
  std::vector<int> rings;
  std::vector<int> targets;
  Ball ready;
  int good;
};

class PlannerLaser : public ::testing::TestWithParam<LaserCase> {};

TEST_P(PlannerLaser, TurnsTheBeamOntoTheRightJewel) {
  const LaserCase& c = GetParam();
  EXPECT_EQ(AutoPlayer::ChooseLaserTarget(MakeBoard(c.chain, c.rings), c.targets, c.ready), c.good);
}

INSTANTIATE_TEST_SUITE_P(
    AutoPlayer, PlannerLaser,
    ::testing::Values(
        // The last jewel under the ring is all a throw could still join.
        LaserCase{"SparesTheLastJewelUnderARing", "0121 0", {4}, {4, -1}, Jewel(1), -1},
        // Taking the 0 pulls the 1 up under the ring's 1, and the ready 1 then makes a run over it.
        LaserCase{"PullsAMatchUnderTheRing", "0121 01", {4}, {4, 5, -1}, Jewel(1), 4},
        // A pickup the beam takes gives nothing.
        LaserCase{"SparesAPickup", "0123 L", {}, {4, 3}, Jewel(0), 3}),
    [](const ::testing::TestParamInfo<LaserCase>& i) { return std::string(i.param.name); });

// The laser's choice keeps what it worked out for a board while it is asked
// about the same board again (the beam is re-aimed every few frames): asked
// after another margin, or after the same one, it chooses as if asked afresh.
// The margins stand either side of the pause's (a pause is worth more when the
// camera is near), and the boards are many, so that some choices do change
// with the margin.
TEST(PlannerLaser, ChoosesTheSameWhetherAskedAfreshOrAgain) {
  Random random(5);
  int changes = 0;
  for (int round = 0; round < 200; ++round) {
    std::string chain;
    const int length = random.Range(6, 30);
    for (int i = 0; i < length; ++i)
      chain += random.Range(0, 8) == 0 ? 'P' : static_cast<char>('0' + random.Range(0, 4));
    Board board = MakeBoard(chain);
    board.resetMargin = 3.f;
    board.climb = 0.1f;
    std::vector<int> targets{-1};
    for (int k = 0; k < length; ++k) targets.push_back(k);
    const Ball ready = Jewel(random.Range(0, 4));
    const Board other = MakeBoard("0000");
    auto afresh = [&](float margin) {
      AutoPlayer::ChooseLaserTarget(other, {0, -1}, ready);  // forgets the board
      board.margin = margin;
      return AutoPlayer::ChooseLaserTarget(board, targets, ready);
    };
    auto again = [&](float margin) {
      board.margin = margin;
      return AutoPlayer::ChooseLaserTarget(board, targets, ready);
    };
    const int far = afresh(5.f), near = afresh(0.3f);
    changes += far != near;
    EXPECT_EQ(again(5.f), far) << chain;  // after the near one
    EXPECT_EQ(again(0.3f), near) << chain;
    EXPECT_EQ(again(0.3f), near) << chain;
  }
  EXPECT_GT(changes, 0) << "no board here chooses differently by the margin";
}

}  // namespace
}  // namespace gs
