// Which folder the player's data goes to, in order of precedence.
#include "platform/files/data_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace gs {
namespace {

// Checks how DataDir::Resolve picks one folder from four candidates passed as plain strings, so no
// real environment variable is touched. The option and env values are returned as they stand,
// while xdg gets /gemspire added and home gets /.local/share/gemspire. Null and empty both count
// as not set, and with no source left the result is empty.
struct DirCase {
  const char* what;
  const char* option;
  const char* env;
  const char* xdg;
  const char* home;
  const char* expected;
};

class DataDirResolve : public ::testing::TestWithParam<DirCase> {};

TEST_P(DataDirResolve, FirstSetSourceWins) {
  const DirCase c = GetParam();
  // In the relative case, rel/xdg is passed over and the search goes on to home.
  EXPECT_EQ(DataDir::Resolve(c.option, c.env, c.xdg, c.home), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Store, DataDirResolve,
    ::testing::Values(DirCase{"option beats all", "/opt/d", "/env/d", "/xdg", "/home/p", "/opt/d"},
                      DirCase{"environment beats XDG", "", "/env/d", "/xdg", "/home/p", "/env/d"},
                      DirCase{"XDG beats home", "", nullptr, "/xdg", "/home/p", "/xdg/gemspire"},
                      DirCase{"home last", "", nullptr, nullptr, "/home/p", "/home/p/.local/share/gemspire"},
                      DirCase{"empty values are unset", "", "", "", "/home/p", "/home/p/.local/share/gemspire"},
                      DirCase{"relative XDG is ignored", "", nullptr, "rel/xdg", "/home/p",
                              "/home/p/.local/share/gemspire"},
                      DirCase{"nothing found", "", nullptr, nullptr, nullptr, ""}),
    test::CaseName());

}  // namespace
}  // namespace gs
