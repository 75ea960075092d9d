// The skill and balancing options: a report's command line parses, and every
// bad value or combination gives one clear line.
#include <gtest/gtest.h>

#include "game/runner/balance_run.h"
#include "game/runner/runner_options.h"

namespace gs {
namespace {

// Four command lines are parsed in turn: a full report, a merge, a single level and a played
// session. ASSERT_EQ on the error comes before the options are read, so a refused line shows its
// message instead of a string of wrong values.
TEST(BalanceOptions, ParseAReportsCommandLine) {
  auto r = ParseRunnerOptions({"--headless", "--balance", "3-200", "--seeds", "20", "--seed", "100", "--skill",
                               "novice,expert", "--jobs", "0", "--shard", "2/8", "--report", "out", "--frames", "600"});
  ASSERT_EQ(r.error, "");
  const BalanceSetup s = SetupOf(r.options);
  EXPECT_EQ(s.firstLevel, 3);
  EXPECT_EQ(s.lastLevel, 200);
  // With --seed as the first seed and --seeds as the count, 100 and 20 stand for seeds 100 to 119.
  EXPECT_EQ(s.firstSeed, 100u);
  EXPECT_EQ(s.seeds, 20);
  // The list keeps the order it was typed in, novice before expert. The outer parentheses keep the
  // macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(s.skills, (std::vector<Skill>{Skill::kNovice, Skill::kExpert}));
  EXPECT_EQ(s.frames, 600);
  EXPECT_EQ(r.options.balance.jobs, 0);
  EXPECT_EQ(r.options.balance.shard, (Shard{2, 8}));
  EXPECT_EQ(r.options.balance.report, "out");

  // --merge takes the words after it up to the next option, so "all" goes to --report and not into
  // the list of folders.
  auto merge = ParseRunnerOptions({"--merge", "a", "b", "c", "--report", "all", "--no-plot"});
  ASSERT_EQ(merge.error, "");
  EXPECT_EQ(merge.options.balance.merge, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(merge.options.balance.plot);

  // A lone level is both ends of the range, and without --seeds there is one seed a level.
  auto single = ParseRunnerOptions({"--balance", "7", "--report", "out"});
  ASSERT_EQ(single.error, "");
  EXPECT_EQ(SetupOf(single.options).firstLevel, 7);
  EXPECT_EQ(SetupOf(single.options).lastLevel, 7);
  EXPECT_EQ(SetupOf(single.options).seeds, 1);

  // A skill given with --autoplay lands in the same list that --balance fills, here with one
  // entry.
  auto played = ParseRunnerOptions({"--autoplay", "--skill", "casual"});
  ASSERT_EQ(played.error, "");
  EXPECT_EQ(played.options.balance.skills, std::vector<Skill>{Skill::kCasual});
}

struct BadCase {
  std::vector<std::string> args;
  std::string error;
};

class BadBalanceOptions : public ::testing::TestWithParam<BadCase> {};

// The whole message is compared, so rewording one in the parser means changing it here too.
TEST_P(BadBalanceOptions, GiveOneClearLine) { EXPECT_EQ(ParseRunnerOptions(GetParam().args).error, GetParam().error); }

const char* kRange = "--balance needs levels like 1-200 (from 1 to 1000000, the first not above the last)";
const char* kSkill = "--skill needs expert, casual or novice, or a list of them like expert,casual";
const char* kShard = "--shard needs I/N with 1 <= I <= N, like 2/8";

// Where the fault is in a value, --report is mostly given, so that its absence cannot be the
// complaint. The bare --balance lacks both its levels and a report, and the levels are named
// first. "casual," fails for the empty name after the comma, and "casual,casual" for the repeat.
// Seed 4294967295 with two seeds would need 4294967296, one more than 32 bits hold. The later
// cases pair options that are fine alone but not together, or leave out the option they depend on.
INSTANTIATE_TEST_SUITE_P(
    Runner, BadBalanceOptions,
    ::testing::Values(
        BadCase{{"--balance", "5-2", "--report", "r"}, kRange}, BadCase{{"--balance", "0-3", "--report", "r"}, kRange},
        BadCase{{"--balance", "1-x", "--report", "r"}, kRange}, BadCase{{"--balance"}, kRange},
        BadCase{{"--balance", "1-3", "--seeds", "0", "--report", "r"},
                "--seeds needs a whole number from 1 to 1000000"},
        BadCase{{"--balance", "1-3", "--skill", "pro", "--report", "r"}, kSkill},
        BadCase{{"--balance", "1-3", "--skill", "casual,casual", "--report", "r"}, kSkill},
        BadCase{{"--balance", "1-3", "--skill", "casual,", "--report", "r"}, kSkill},
        BadCase{{"--balance", "1-3", "--shard", "3/2", "--report", "r"}, kShard},
        BadCase{{"--balance", "1-3", "--shard", "0/2", "--report", "r"}, kShard},
        BadCase{{"--balance", "1-3", "--shard", "2", "--report", "r"}, kShard},
        BadCase{{"--balance", "1-3", "--jobs", "-1", "--report", "r"},
                "--jobs needs a whole number from 0 (one per CPU it may use) to 1024"},
        BadCase{{"--balance", "1-3"}, "--balance needs --report DIR"},
        BadCase{{"--merge", "--report", "r"}, "--merge needs one or more report folders"},
        BadCase{{"--merge", "a"}, "--merge needs --report DIR"},
        BadCase{{"--merge", "a", "--balance", "1-3", "--report", "r"}, "--balance and --merge cannot be used together"},
        BadCase{{"--merge", "a", "--seeds", "3", "--report", "r"},
                "--merge takes its levels, seeds and skills from the reports: only --report goes with it"},
        BadCase{{"--balance", "1-3", "--level", "5", "--report", "r"},
                "--balance plays its own runs: --level cannot be used with it"},
        BadCase{{"--balance", "1-3", "--input", "a.jsonl", "--report", "r"},
                "--balance plays its own runs: --input cannot be used with it"},
        BadCase{{"--balance", "1-3", "--seed", "4294967295", "--seeds", "2", "--report", "r"},
                "--seeds runs past the last seed, 4294967295"},
        BadCase{{"--seeds", "3"}, "--seeds goes with --balance"},
        BadCase{{"--shard", "1/2"}, "--shard goes with --balance"},
        BadCase{{"--report", "r"}, "--report goes with --balance or --merge"},
        BadCase{{"--skill", "casual"}, "--skill goes with --autoplay or --balance"},
        BadCase{{"--autoplay", "--skill", "casual,novice"}, "--skill takes one skill outside --balance"}));

}  // namespace
}  // namespace gs
