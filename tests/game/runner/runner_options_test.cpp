// The command line: good options parse, and each bad one gives one clear line.
#include "game/runner/runner_options.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// One long command line holds options that stand alone, like --headless, next to options that take
// the item after them. A parser that took a value too many or too few would put the later fields
// out of step. The lone "-" after --dump-state must be taken as a value, though it starts with a
// dash.
TEST(RunnerOptions, ParsesTheRunnerOptions) {
  auto r = ParseRunnerOptions({"--headless",
                               "--data-dir",
                               "/tmp/x",
                               "--seed",
                               "5",
                               "--level",
                               "2147483647",
                               "--skip-tutorial",
                               "--frames",
                               "100",
                               "--until-end",
                               "--dump-state",
                               "-",
                               "--levels",
                               "3",
                               "--screenshot-at",
                               "120:menu.png",
                               "--window",
                               "720x1280",
                               "--verbose",
                               "--safe-area",
                               "132,0,102,4",
                               "--pixel-ratio",
                               "2.75"});
  // A refused line stops the test here and shows its message, instead of a list of wrong fields
  // below.
  ASSERT_EQ(r.error, "");
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.seed, 5u);
  EXPECT_EQ(o.level, 2147483647);  // kept as given; the curve stops growing at its ceiling
  EXPECT_TRUE(o.skipTutorial);
  EXPECT_EQ(o.frames, 100);
  EXPECT_TRUE(o.untilEnd);
  EXPECT_EQ(o.dumpState, "-");
  EXPECT_EQ(o.levels, 3);
  // This must be an ASSERT: an EXPECT would go on to index an empty list.
  ASSERT_EQ(o.screenshotsAt.size(), 1u);
  EXPECT_EQ(o.screenshotsAt[0].frame, 120);
  EXPECT_EQ(o.screenshotsAt[0].path, "menu.png");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.windowGiven);
  // The four numbers all differ, so any two sides swapped would show: 132,0,102,4 becomes left 4,
  // top 132, right 0, bottom 102.
  EXPECT_EQ(o.safeArea, (SafeAreaInsets{4, 132, 0, 102}));  // given top, right, bottom, left
  EXPECT_EQ(o.pixelRatio, 2.75f);
}

// An empty command line is valid. 36000 frames are ten minutes at 60 frames a second.
TEST(RunnerOptions, DefaultsBoundEveryRun) {
  auto r = ParseRunnerOptions({});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.frames, 36000);
  // No seed must stay apart from seed 0, which is in the accepted range.
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_FALSE(r.options.windowGiven);
  EXPECT_FALSE(r.options.safeArea.has_value());
  // Zero lies outside the 0.25 to 8 that --pixel-ratio accepts, so it cannot be mistaken for a
  // given value.
  EXPECT_EQ(r.options.pixelRatio, 0.f);  // the window's own
}

struct BadCase {
  std::vector<std::string> args;
  std::string error;
};

const char* const kInsetsError =
    "--safe-area needs four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, like 132,0,102,0";

class BadOptions : public ::testing::TestWithParam<BadCase> {};

// The whole text is compared, so a reworded message has to be changed in the cases below too.
TEST_P(BadOptions, GiveOneClearLine) {
  auto r = ParseRunnerOptions(GetParam().args);
  EXPECT_EQ(r.error, GetParam().error);
}

// Several cases sit just past a limit: 2147483648 is one more than the level the first test
// accepts. Others, like 12abc and 2x, start with a good number, so the parser has to look at the
// whole word and not stop at the first stray character. The last case joins two options that are
// refused only because they come together.
INSTANTIATE_TEST_SUITE_P(
    Runner, BadOptions,
    ::testing::Values(
        BadCase{{"--bogus"}, "unknown option '--bogus' (see --help)"},
        BadCase{{"--seed"}, "--seed needs a whole number from 0 to 4294967295"},
        BadCase{{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        BadCase{{"--seed", "12abc"}, "--seed needs a whole number from 0 to 4294967295"},
        BadCase{{"--frames", "0"}, "--frames needs a positive whole number"},
        BadCase{{"--level", "x"}, "--level needs a whole number from 1 to 2147483647"},
        BadCase{{"--level", "0"}, "--level needs a whole number from 1 to 2147483647"},
        BadCase{{"--level", "-1"}, "--level needs a whole number from 1 to 2147483647"},
        BadCase{{"--level", "2147483648"}, "--level needs a whole number from 1 to 2147483647"},
        BadCase{{"--window", "540"}, "--window needs a size like 540x960"},
        BadCase{{"--safe-area", "132,0,102"}, kInsetsError}, BadCase{{"--safe-area", "132,0,102,-1"}, kInsetsError},
        BadCase{{"--safe-area", "132,0,102,0,5"}, kInsetsError}, BadCase{{"--safe-area", "1.5,0,0,0"}, kInsetsError},
        BadCase{{"--pixel-ratio", "0"}, "--pixel-ratio needs a number from 0.25 to 8"},
        BadCase{{"--pixel-ratio", "2x"}, "--pixel-ratio needs a number from 0.25 to 8"},
        BadCase{{"--screenshot-at", "menu.png"}, "--screenshot-at needs FRAME:FILE, like 120:menu.png"},
        BadCase{{"--screenshot-on", "lobby:a.png"}, "--screenshot-on needs STATE:FILE, like menu:menu.png"},
        BadCase{{"--screenshot-on", "menu:"}, "--screenshot-on needs STATE:FILE, like menu:menu.png"},
        BadCase{{"--autoplay", "--input", "a.jsonl"}, "--autoplay and --input cannot be used together"}));

}  // namespace
}  // namespace gs
