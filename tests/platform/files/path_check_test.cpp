// The checks a run makes of its paths before its first frame, where only the
// permissions decide: a folder or file this process may not write is refused
// with the system's reason, and the nearest existing folder decides for a
// folder still to be made. (The shapes of paths, missing folders and files in
// the way, are the session driver's tests.)
#include "platform/files/path_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

TEST(PathCheck, WhatThisProcessMayNotWriteIsRefused) {
  test::TempDir dir;
  const std::string d = dir.Path();
  std::filesystem::create_directories(d + "/locked/inside");
  std::ofstream(d + "/locked/inside/file") << "kept\n";
  ASSERT_EQ(chmod(d.c_str(), 0777), 0);
  ASSERT_EQ(chmod((d + "/locked/inside/file").c_str(), 0444), 0);
  ASSERT_EQ(chmod((d + "/locked/inside").c_str(), 0555), 0);
  ASSERT_EQ(chmod((d + "/locked").c_str(), 0555), 0);
  const struct {
    std::string (*check)(const std::string&);
    std::string path, expected;
  } cases[] = {
      {CheckFileToWrite, d + "/locked/new.json", "cannot write in " + d + "/locked (Permission denied)"},
      {CheckFileToWrite, d + "/locked/inside/file", "Permission denied"},
      {CheckFolderToWrite, d + "/locked", "Permission denied"},
      {CheckFolderToWrite, d + "/locked/new/deeper", "cannot write in " + d + "/locked (Permission denied)"},
      {CheckFolderToWrite, d + "/free/new/deeper", ""},  // made from d, which may be written
  };
  // Root may write anything: the checks run as an unprivileged user in a child,
  // which ends with the number of the first case that went wrong.
  const int wrong = test::RunInChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
    for (size_t i = 0; i < std::size(cases); ++i)
      if (cases[i].check(cases[i].path) != cases[i].expected) return static_cast<int>(i) + 1;
    return 0;
  });
  ASSERT_NE(wrong, 100) << "could not become an unprivileged user";
  EXPECT_EQ(wrong, 0) << "expected: " << cases[wrong > 0 ? wrong - 1 : 0].expected;
}

}  // namespace
}  // namespace gs
