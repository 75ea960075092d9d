// The rules of the chain on plain chains of colours: the stretch a thrown
// jewel's run, a fireball or a transparent ball removes, the rings that
// removal drops, and the runs in a row. The level controller and the built-in player both apply
// these functions, so one table shows what either does.
#include "game/rules/chain_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs::chain_rules {
namespace {

enum class Ball { kJewel, kFireball, kTransparent };

struct RuleCase {
  const char* name;
  // The chain before the strike, top first: a digit is a jewel of that colour,
  // 'B' a bonus object, '|' a ring standing at the height of the next entry's
  // slot. Spaces are ignored.
  std::string chain;
  Ball ball;
  int colour;  // of a thrown jewel
  int struck;  // the index struck (a thrown jewel joins there)
  int start;   // the stretch removed, -1 for none
  int finish;
  int ringsDropped;
};

class ChainRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ChainRules, RemoveTheStretchAndDropTheRingsBelowIt) {
  const RuleCase& c = GetParam();
  std::vector<int> colours;
  std::vector<int> ringSlots;
  for (char ch : c.chain) {
    if (ch == '|') ringSlots.push_back(static_cast<int>(colours.size()));
    if (ch == 'B') colours.push_back(-1);
    if (ch >= '0' && ch <= '9') colours.push_back(ch - '0');
  }
  const int size = static_cast<int>(colours.size());
  std::optional<Stretch> removed;
  switch (c.ball) {
    case Ball::kJewel:
      colours.insert(colours.begin() + c.struck, c.colour);
      removed = FindRun(size + 1, c.struck, [&colours](int i) { return colours[static_cast<size_t>(i)]; });
      break;
    case Ball::kFireball:
      removed = FireballStretch(size, c.struck);
      break;
    case Ball::kTransparent:
      removed = TransparentStretch(size, c.struck);
      break;
  }
  if (c.start < 0) {
    EXPECT_FALSE(removed) << removed->start << " to " << removed->finish;
    return;
  }
  ASSERT_TRUE(removed);
  EXPECT_EQ(*removed, (Stretch{c.start, c.finish}));
  int dropped = 0;
  for (int ring : ringSlots) dropped += RingDropsAtSlot(ring, removed->start) ? 1 : 0;
  EXPECT_EQ(dropped, c.ringsDropped);
}

// 30 and 20 entries with no two neighbours alike.
const std::string k30 = "0123012301230123012301230123 01";
const std::string k20 = "01230123012301230123";

INSTANTIATE_TEST_SUITE_P(Strikes, ChainRules,
                         ::testing::Values(
                             // Runs: the new jewel (in brackets in the comments) and its neighbours.
                             // 2 1 1 [1] 0: three of one colour, the new one last.
                             RuleCase{"ThreeOfOneInTheMiddle", "2110", Ball::kJewel, 1, 3, 1, 3, 0},
                             // [1] 1 1 0 0: the run starts at the top.
                             RuleCase{"RunAtTheTop", "1100", Ball::kJewel, 1, 0, 0, 2, 0},
                             // 0 1 [1] 1: the run ends the chain.
                             RuleCase{"RunAtTheBottom", "011", Ball::kJewel, 1, 2, 1, 3, 0},
                             RuleCase{"TwoAreNoRun", "01", Ball::kJewel, 0, 1, -1, -1, 0},
                             // 0 0 [1] 1: two pairs, neither of the new colour three times.
                             RuleCase{"TwoNeighboursAndAnotherColour", "001", Ball::kJewel, 1, 2, -1, -1, 0},
                             // 0 0 [2] 1 1 2: the new jewel parts a pair and stands apart from its colour.
                             RuleCase{"TheNewOneApart", "00112", Ball::kJewel, 2, 2, -1, -1, 0},
                             // 0 B 0 [0] 1: a bonus object breaks the colour stretch.
                             RuleCase{"BonusBreaksTheStretch", "0B01", Ball::kJewel, 0, 3, -1, -1, 0},
                             // 2 0 0 0 [0] 1 0 0 1: only the stretch that holds the new jewel counts.
                             RuleCase{"OnlyTheStretchThatHoldsIt", "20001001", Ball::kJewel, 0, 4, 1, 4, 0},
                             // 1, ten 0s with the new one last, 1 1: the lowest eight go, two stay.
                             RuleCase{"TenInARowTheLowestEightGo", "1 000000000 11", Ball::kJewel, 0, 10, 3, 10, 0},
                             // Twelve 0s with the new one sixth: the highest eight that hold it.
                             RuleCase{"TwelveInARowTheHighestEightGo", "00000000000", Ball::kJewel, 0, 5, 0, 7, 0},
                             // Rings: one drops when the run's top stands in a slot above its own.
                             RuleCase{"RunAboveTheRingDropsIt", "0121|100", Ball::kJewel, 1, 4, 3, 5, 1},
                             RuleCase{"RunFromTheRingLeavesIt", "0123|110", Ball::kJewel, 1, 5, 4, 6, 0},
                             RuleCase{"RingAboveTheRunStays", "01|23110", Ball::kJewel, 1, 5, 4, 6, 0},

                             // A fireball: up to eight entries ending at the struck one, pushed down
                             // only as far as the top of the chain demands; the top entry alone.
                             RuleCase{"FireballOn10Of30", k30, Ball::kFireball, -1, 10, 3, 10, 0},
                             RuleCase{"FireballOn3Of30", k30, Ball::kFireball, -1, 3, 0, 7, 0},
                             RuleCase{"FireballOn2Of5", "01230", Ball::kFireball, -1, 2, 0, 4, 0},
                             RuleCase{"FireballOnTheTop", k30, Ball::kFireball, -1, 0, 0, 0, 0},
                             RuleCase{"FireballOnTheLastOf2", "01", Ball::kFireball, -1, 1, 0, 1, 0},
                             RuleCase{"FireballPastTheEnd", "0123012301", Ball::kFireball, -1, 12, -1, -1, 0},
                             // Its stretch drops the rings below its top, not one at its top.
                             RuleCase{"FireballDropsTheRingsBelowItsTop", "012|30|1230123012301230123012301",
                                      Ball::kFireball, -1, 10, 3, 10, 1},

                             // A transparent ball: four entries, or three where no four fit.
                             RuleCase{"TransparentOn6Of20", k20, Ball::kTransparent, -1, 6, 3, 6, 0},
                             RuleCase{"TransparentOnTheTop", k20, Ball::kTransparent, -1, 0, 0, 3, 0},
                             RuleCase{"TransparentChainOfThree", "012", Ball::kTransparent, -1, 2, 0, 2, 0},
                             RuleCase{"TransparentChainOfTwo", "01", Ball::kTransparent, -1, 1, -1, -1, 0},
                             RuleCase{"TransparentPastTheEnd", "0123", Ball::kTransparent, -1, 4, -1, -1, 0}),
                         [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// Runs in a row, throw by throw: 'r' a run, 'b' a jewel that stays or a
// special ball's strike, 'k' a bonus struck. The counts after each throw, and
// the throws that bring a fireball, for the game's four in a row.
TEST(ChainRules, RunsInARowBringAFireballAtTheFourthAndEndWithAThrowThatMakesNone) {
  struct Case {
    const char* steps;
    const char* counts;
    const char* fireballs;  // '*' under each throw that brings one
  };
  const Case cases[] = {
      {"rrrr", "1230", "   *"},
      {"rrbrrrr", "1201230", "      *"},
      {"rkrkr", "11223", "     "},
      {"rrrrrrrr", "12301230", "   *   *"},
  };
  for (const Case& c : cases) {
    int count = 0;
    for (size_t i = 0; c.steps[i]; ++i) {
      const ComboStep step = c.steps[i] == 'r'   ? ComboStep::kRun
                             : c.steps[i] == 'b' ? ComboStep::kBreak
                                                 : ComboStep::kKeep;
      const Combo next = ComboAfter(count, 4, step);
      count = next.count;
      EXPECT_EQ(count, c.counts[i] - '0') << c.steps << " throw " << i;
      EXPECT_EQ(next.fireball, c.fireballs[i] == '*') << c.steps << " throw " << i;
    }
  }
}

}  // namespace
}  // namespace gs::chain_rules
