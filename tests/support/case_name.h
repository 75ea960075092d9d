#pragma once
// Test names for parameterised tests from each case's `what`, the words that
// say what the case is: every character a test name cannot hold becomes '_'.
//
//   INSTANTIATE_TEST_SUITE_P(Files, SomeTest, ::testing::Values(...), test::CaseName());
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace gs::test {

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    std::string name = info.param.what;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

}  // namespace gs::test
