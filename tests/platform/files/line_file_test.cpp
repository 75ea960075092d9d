// Line files (the log, the analytics events): rotated so they never fill the
// disk, and never opened through a symlink or onto a FIFO.
#include "platform/files/line_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/core/log.h"
#include "platform/files/save_first.h"
#include "support/case_name.h"
#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Writes real files in a temporary folder, through LineFile itself and through Log, and reads them
// back to see which lines landed where. The LineFile tests pin the size limit, the names refused
// and a write cut short. The Log tests pin what happens around the file: lines written before it
// opens, while room is short or while its folder is gone are kept, then written in order ahead of
// the next one. Lines splits at newlines and drops them, so a missing last newline does not show
// in its result.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LineFile, RotatesIntoOneOlderFileAndKeepsEveryLineWhole) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/gemspire.log";
  LineFile file;
  ASSERT_EQ(file.Open(path, 100), "");
  std::vector<std::string> written;
  for (int i = 0; i < 40; ++i) {
    written.push_back("line " + std::to_string(1000 + i));  // 9 bytes and a newline: 10 lines a file
    ASSERT_EQ(file.Append(written.back()).status, LineWrite::Status::Written);
    // The limit itself is allowed: ten lines fill exactly 100 bytes and the eleventh causes the
    // rotation.
    EXPECT_LE(fs::file_size(path), 100u);
  }
  EXPECT_EQ(test::FilesIn(dir.Path()), (std::vector<std::string>{"gemspire.log", "gemspire.log.1"}));
  // The older file then the current one: the latest lines, in order, whole.
  const std::vector<std::string> kept = Lines(ReadFile(path + ".1") + ReadFile(path));
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), written.end() - 20));
}

TEST(LineFile, ALaterRunAppendsAndRotatesByTheSizeOnDisk) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/analytics.jsonl";
  // 96 bytes are already there and "next" with its newline needs 5, which makes 101. A file that
  // counted only its own run's bytes would not rotate here.
  test::WriteFile(path, std::string(95, 'x') + "\n");
  LineFile file;
  ASSERT_EQ(file.Open(path, 100), "");
  ASSERT_EQ(file.Append("next").status, LineWrite::Status::Written);
  EXPECT_EQ(ReadFile(path), "next\n");
  EXPECT_EQ(ReadFile(path + ".1"), std::string(95, 'x') + "\n");
}

struct RefusedCase {
  const char* what;
  // Puts something other than a regular file at path. It is a function because the temporary
  // folder exists only once the test runs.
  std::function<void(const std::string& path, const std::string& outside)> make;
};

class LineFileRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LineFileRefuses, ANameThatIsNotARegularFile) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/gemspire.log";
  const std::string outside = dir.Path() + "/elsewhere/outside.txt";
  fs::create_directory(dir.Path() + "/elsewhere");
  test::WriteFile(outside, "keep me");
  GetParam().make(path, outside);

  LineFile file;
  const std::string error = file.Open(path);
  EXPECT_NE(error, "");
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadFile(outside), "keep me");

  // The log says so in a line of its own and goes on in memory.
  Log log;
  log.SetEcho(false);
  EXPECT_FALSE(log.OpenFile(path));
  log.Write("after");
  // The refusal and "after": a log whose file was refused still takes lines.
  ASSERT_EQ(log.Recent().size(), 2u);
  EXPECT_TRUE(log.Recent()[0].starts_with("Log: " + path)) << log.Recent()[0];
  // Checked again after a write, since a link that was followed would show only once a line went
  // through it.
  EXPECT_EQ(ReadFile(outside), "keep me");
}

INSTANTIATE_TEST_SUITE_P(
    Store, LineFileRefuses,
    ::testing::Values(
        RefusedCase{"a symbolic link",
                    [](const std::string& path, const std::string& outside) { fs::create_symlink(outside, path); }},
        RefusedCase{
            "a dangling symbolic link",
            [](const std::string& path, const std::string& outside) { fs::create_symlink(outside + ".new", path); }},
        // Opening a FIFO for writing would wait for a reader for ever.
        RefusedCase{"a FIFO",
                    [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        RefusedCase{"a folder", [](const std::string& path, const std::string&) { fs::create_directory(path); }}),
    test::CaseName());

TEST(LineFile, TheLogWritesTheLinesThatCameBeforeItsFileOpened) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/gemspire.log";
  Log log;
  log.SetEcho(false);
  log.Write("Window: before the data folder is touched");
  ASSERT_TRUE(log.OpenFile(path));
  log.Write("after");
  EXPECT_EQ(Lines(ReadFile(path)), (std::vector<std::string>{"Window: before the data folder is touched", "after"}));
}

TEST(LineFile, TheLogRotatesToo) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/gemspire.log";
  Log log;
  log.SetEcho(false);
  ASSERT_TRUE(log.OpenFile(path, 1000));
  // Cyrillic letters take two bytes each in UTF-8, so a line such as the last is 24 bytes but 15
  // characters. Counting characters would let 66 lines, or 1584 bytes, into a file limited to
  // 1000.
  for (int i = 0; i < 1000; ++i) log.Write("Удалён ряд " + std::to_string(i));
  EXPECT_LE(fs::file_size(path), 1000u);
  EXPECT_LE(fs::file_size(path + ".1"), 1000u);
  EXPECT_EQ(Lines(ReadFile(path)).back(), "Удалён ряд 999");
}

TEST(LineFile, ALineThatDoesNotFitIsNotWrittenAtAll) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/gemspire.log";
  test::WriteFile(path, "before\n");
  // In a child that may write no file past 20 bytes: a 30-byte line is cut
  // part-way by the kernel, and taken back whole.
  const int code = test::RunInChild([&] {
    // The signal's default action ends the process; ignored, the write past the limit returns an
    // error instead. Both this and the limit hold for a whole process, hence the child.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{20, 20};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    LineFile file;
    if (!file.Open(path).empty()) return 3;
    if (file.Append(std::string(30, 'y')).status != LineWrite::Status::Failed) return 4;
    // Proves the cut line was taken back: 7 bytes plus these 5 stay under 20, whereas a file left
    // full at 20 would refuse them. Each return code names the step that went wrong.
    if (file.Append("fits").status != LineWrite::Status::Written) return 5;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(path), "before\nfits\n");
}

TEST(LineFile, HoldsItsLinesWhileTheSaveNeedsTheRoomAndWritesThemOnceItIsBack) {
  test::TempDir dir;
  const std::string path = dir.Path() + "/gemspire.log";
  SaveFirst saveFirst;
  // The callback reads this variable by reference, so the test changes the free space just by
  // assigning to it.
  uint64_t freeBytes = 10 * 1024;
  saveFirst.SetFreeSpace([&](const std::string&) { return freeBytes; });
  Log log;
  log.SetEcho(false);
  log.SetSaveFirst(&saveFirst);
  ASSERT_TRUE(log.OpenFile(path));
  log.Write("held: too little room");
  EXPECT_EQ(ReadFile(path), "");
  freeBytes = uint64_t{1} << 30;
  // Room is back by now, so the failed save alone is what holds the next line.
  saveFirst.SaveFailed();
  log.Write("held: a save failed");
  saveFirst.SaveLanded();
  log.Write("written, after the two held");
  EXPECT_EQ(Lines(ReadFile(path)),
            (std::vector<std::string>{"held: too little room", "held: a save failed", "written, after the two held"}));
}

TEST(LineFile, ReopensByItsNameWhenTheFolderIsReplaced) {
  test::TempDir dir;
  const std::string folder = dir.Path() + "/data";
  fs::create_directory(folder);
  Log log;
  log.SetEcho(false);
  ASSERT_TRUE(log.OpenFile(folder + "/gemspire.log"));
  log.Write("into the first folder");
  fs::rename(folder, dir.Path() + "/data.old");
  // An open descriptor would follow the renamed folder and put this line into data.old. The path
  // has to be looked at anew, and the line waits until a folder stands there again.
  log.Write("held while no folder is there");
  fs::create_directory(folder);
  log.Write("into the new folder");
  EXPECT_EQ(Lines(ReadFile(dir.Path() + "/data.old/gemspire.log")),
            (std::vector<std::string>{"into the first folder"}));
  EXPECT_EQ(Lines(ReadFile(folder + "/gemspire.log")),
            (std::vector<std::string>{"held while no folder is there", "into the new folder"}));
}

}  // namespace
}  // namespace gs
