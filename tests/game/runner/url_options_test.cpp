// The page's address as options: what a page may ask for parses as on the
// command line, a bad value is refused with the command line's own line, and
// everything else is set aside by name.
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
}

TEST(UrlOptions, AnEmptyAddressIsThePlainGame) {
  for (const char* query : {"", "?", "?&&"}) {
    const UrlOptions u = ParseUrlOptions(query);
    EXPECT_EQ(u.parsed.error, "") << query;
    EXPECT_FALSE(u.parsed.options.seed.has_value()) << query;
    EXPECT_FALSE(u.parsed.options.autoplay) << query;
  }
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
};

class BadUrls : public ::testing::TestWithParam<BadUrl> {};

TEST_P(BadUrls, AreRefusedAsOnTheCommandLine) {
  EXPECT_EQ(ParseUrlOptions(GetParam().query).parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Runner, BadUrls,
                         ::testing::Values(BadUrl{"seed=abc", "--seed needs a whole number from 0 to 4294967295"},
                                           BadUrl{"seed", "--seed needs a whole number from 0 to 4294967295"},
                                           BadUrl{"seed=", "--seed needs a whole number from 0 to 4294967295"},
                                           BadUrl{"level=--autoplay",
                                                  "--level needs a whole number from 1 to 2147483647"},
                                           BadUrl{"levels=0", "--levels needs a positive whole number"},
                                           BadUrl{"autoplay=0", "autoplay takes no value (write ?autoplay)"}));

}  // namespace
}  // namespace gs
