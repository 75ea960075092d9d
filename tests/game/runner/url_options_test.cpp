// The page's address as options: what a page may ask for parses as on the
// command line, a bad value is refused with the command line's own line (and
// a plain one for the visitor), and everything else is set aside by name.
#include "game/runner/url_options.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(UrlOptions, MirrorTheCommandLine) {
  const UrlOptions u = ParseUrlOptions("?seed=5&level=3&skip-tutorial&autoplay&levels=2");
  ASSERT_EQ(u.parsed.error, "");
  EXPECT_TRUE(u.ignored.empty());
  const RunnerOptions& o = u.parsed.options;
  EXPECT_EQ(o.seed, 5u);
  EXPECT_EQ(o.level, 3);
  EXPECT_TRUE(o.skipTutorial);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.levels, 2);
  EXPECT_TRUE(u.Link());
  EXPECT_EQ(u.taken, (std::vector<std::string>{"seed", "level", "skip-tutorial", "autoplay", "levels"}));
}

TEST(UrlOptions, AnEmptyAddressIsThePlainGame) {
  for (const char* query : {"", "?", "?&&"}) {
    const UrlOptions u = ParseUrlOptions(query);
    EXPECT_EQ(u.parsed.error, "") << query;
    EXPECT_FALSE(u.parsed.options.seed.has_value()) << query;
    EXPECT_FALSE(u.parsed.options.autoplay) << query;
    EXPECT_FALSE(u.Link()) << query;
  }
  // A link's tracking tag alone is still the player's own game.
  EXPECT_FALSE(ParseUrlOptions("?utm_source=chat").Link());
}

TEST(UrlOptions, DecodeNamesAndValues) {
  // %35 is '5', %2D is '-'; a stray '%' is kept and then refused as a number.
  EXPECT_EQ(ParseUrlOptions("seed=%35&skip%2Dtutorial").parsed.options.seed, 5u);
  EXPECT_TRUE(ParseUrlOptions("seed=%35&skip%2Dtutorial").parsed.options.skipTutorial);
  EXPECT_EQ(ParseUrlOptions("seed=5%").parsed.error, "--seed needs a whole number from 0 to 4294967295");
}

TEST(UrlOptions, SetAsideWhatAPageCannotUse) {
  // Files, windows and run bounds belong to the command line; tags come with shared links.
  const UrlOptions u = ParseUrlOptions("input=touches.jsonl&seed=2&utm_source=chat&frames=10&dump-state=-");
  EXPECT_EQ(u.parsed.error, "");
  EXPECT_EQ(u.parsed.options.seed, 2u);
  EXPECT_TRUE(u.parsed.options.inputFile.empty());
  EXPECT_FALSE(u.parsed.options.framesGiven);
  EXPECT_EQ(u.ignored, (std::vector<std::string>{"input", "utm_source", "frames", "dump-state"}));
}

struct BadUrl {
  const char* query;
  const char* error;
  const char* visitor;
};

class BadUrls : public ::testing::TestWithParam<BadUrl> {};

TEST_P(BadUrls, AreRefusedAsOnTheCommandLineAndSaidPlainly) {
  const UrlOptions u = ParseUrlOptions(GetParam().query);
  EXPECT_EQ(u.parsed.error, GetParam().error);
  EXPECT_EQ(u.visitorError, GetParam().visitor);
  EXPECT_TRUE(u.Link());  // a bad link is still a link: the player's game is not touched
}

INSTANTIATE_TEST_SUITE_P(
    Runner, BadUrls,
    ::testing::Values(
        BadUrl{"seed=abc", "--seed needs a whole number from 0 to 4294967295",
               "the seed \"abc\" is not a whole number from 0 to 4294967295"},
        BadUrl{"seed", "--seed needs a whole number from 0 to 4294967295",
               "the seed is missing (a whole number from 0 to 4294967295)"},
        BadUrl{"seed=", "--seed needs a whole number from 0 to 4294967295",
               "the seed is missing (a whole number from 0 to 4294967295)"},
        BadUrl{"level=--autoplay", "--level needs a whole number from 1 to 2147483647",
               "the level \"--autoplay\" is not a whole number from 1 up"},
        BadUrl{"autoplay&levels=0", "--levels needs a positive whole number",
               "the number of levels \"0\" is not a whole number from 1 to 100000"},
        BadUrl{"level=123456789012345678901234567890", "--level needs a whole number from 1 to 2147483647",
               "the level \"123456789012345678901234…\" is not a whole number from 1 up"},
        BadUrl{"autoplay=0", "autoplay takes no value (write ?autoplay)", "\"autoplay\" takes no value"}));

}  // namespace
}  // namespace gs
