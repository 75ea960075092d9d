// The debug log keeps every line, and puts on standard error the lines its
// echo asks for and the lines a person must see whatever the echo, once each.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace gs {
namespace {

struct EchoCase {
  const char* name;
  bool echo;
  bool shown;  // written with Show(), else Write()
  std::string onTerminal;
};

class LogEcho : public ::testing::TestWithParam<EchoCase> {};

TEST_P(LogEcho, PutsOnStandardErrorWhatItShouldOnce) {
  Log log;
  log.SetEcho(GetParam().echo);
  ::testing::internal::CaptureStderr();
  if (GetParam().shown) {
    log.Show("Удалён ряд");
  } else {
    log.Write("Удалён ряд");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().onTerminal);
  EXPECT_EQ(log.Count("Удалён ряд"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Core, LogEcho,
                         ::testing::Values(EchoCase{"QuietWrite", false, false, ""},
                                           EchoCase{"QuietShow", false, true, "Удалён ряд\n"},
                                           EchoCase{"EchoedWrite", true, false, "Удалён ряд\n"},
                                           EchoCase{"EchoedShow", true, true, "Удалён ряд\n"}),
                         [](const ::testing::TestParamInfo<EchoCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
