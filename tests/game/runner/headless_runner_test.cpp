// The headless runner as a front end: what it cannot do is refused before
// the first frame, with one line, status 2 and nothing written.
#include "game/runner/headless_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace gs {
namespace {

// Nothing is drawn headless, so a screenshot asked for would never be taken.
TEST(HeadlessRunner, RefusesScreenshotsBeforeTheFirstFrame) {
  const struct {
    std::vector<std::string> args;  // the last one ends in a file under the test's folder
    std::string said;               // what the line begins with, the file's path after it
  } cases[] = {
      {{"--screenshot", ""}, "--screenshot "},
      {{"--screenshot-at", "60:"}, "--screenshot-at 60:"},
      {{"--screenshot-on", "menu:"}, "--screenshot-on menu:"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string shot = dir.Path() + "/shot.png", data = dir.Path() + "/data";
    std::vector<std::string> args{"--headless", "--data-dir", data, "--frames", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.back() += shot;
    const ParseResult parsed = ParseRunnerOptions(args);
    ASSERT_EQ(parsed.error, "");
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(parsed.options, out, err).exitCode, 2) << c.said;
    EXPECT_EQ(err.str(), c.said + shot +
                             ": a headless run draws nothing, so it takes no screenshots; the window takes them "
                             "(offscreen where there is no display)\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

}  // namespace
}  // namespace gs
