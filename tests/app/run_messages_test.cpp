// What the gemspire executable tells the person running it, and how it ends:
// the debug log stays off the terminal unless --verbose asks for it, in the
// window as headless; news of the save file is said once on standard error.
// A window in the player's usual folder plays on over a save file it cannot
// use (status 0) and fails only when a save fails (status 3); a folder
// someone named is refused before the first frame instead (status 2),
// untouched. A headless run never writes the player's folder at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run_gemspire.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

using test::InFolder;
using test::ReadAll;
using Result = test::RunResult;

// Runs the executable with `env` (assignments) before it and `args` after it,
// with no data folder chosen by the environment unless `env` chooses one.
Result Gemspire(const std::string& env, const std::string& args, const std::string& scratch) {
  return test::RunGemspire("env -u GEMSPIRE_DATA_DIR -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY " + env, args,
                           scratch);
}

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

struct EchoCase {
  const char* name;
  std::string args;
  bool echoed;
  bool window;
};

class DebugLog : public ::testing::TestWithParam<EchoCase> {};

TEST_P(DebugLog, ReachesTheTerminalOnlyWithVerbose) {
  test::TempDir dir;
  const std::string d = dir.Path();
  // A press of a widget that is not there: one debug line, at frame 5.
  std::ofstream(d + "/press.jsonl") << R"({"frame": 5, "type": "button", "name": "noSuchWidget"})" << '\n';
  const Result r = Gemspire(
      "", "--data-dir " + d + "/data --seed 1 --frames 30 --input " + d + "/press.jsonl " + GetParam().args, d);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("Press of \"noSuchWidget\"") != std::string::npos, GetParam().echoed) << r.err;
  // The log file keeps it either way; the summary line stays on standard output.
  const std::string logFile = ReadAll(d + "/data/gemspire.log");
  EXPECT_NE(logFile.find("Press of \"noSuchWidget\""), std::string::npos) << logFile;
  // The window's lines come before the data folder is touched, and reach the file all the same.
  if (GetParam().window) EXPECT_NE(logFile.find("Window: "), std::string::npos) << logFile;
  EXPECT_EQ(Lines(r.out), 1) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Runs, DebugLog,
                         ::testing::Values(EchoCase{"Headless", "--headless", false, false},
                                           EchoCase{"HeadlessVerbose", "--headless --verbose", true, false},
                                           EchoCase{"Window", "", false, true},
                                           EchoCase{"WindowVerbose", "--verbose", true, true}),
                         [](const ::testing::TestParamInfo<EchoCase>& i) { return std::string(i.param.name); });

struct SaveCase {
  const char* name;
  // Prepares the test's folder D: the player's home is D/home, a named
  // folder D/named, a file outside them D/outside.
  void (*prepare)(const std::string& d);
  std::string env;  // "D" stands for the test's folder
  int status;
  std::string said;  // how the one line on standard error begins ("D" again for the folder)
};

const std::string kUsual = "/home/.local/share/gemspire";

class SaveFiles : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFiles, AreSpokenOfOnceAndEndTheRunAsTheirCaseAsks) {
  test::TempDir dir;
  const std::string d = dir.Path();
  std::ofstream(d + "/outside") << "not the game's\n";
  GetParam().prepare(d);
  const Result r = Gemspire("HOME=" + d + "/home " + InFolder(GetParam().env, d), "--seed 1 --level 4 --frames 30", d);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_EQ(r.err.rfind(InFolder(GetParam().said, d), 0), 0u) << r.err;
  EXPECT_EQ(ReadAll(d + "/outside"), "not the game's\n");
  if (r.status == 2) {
    // Refused before anything was written: the folder holds the link alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(d + "/named"), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(d + kUsual));
  }
}

void LinkTheSaveFile(const std::string& folder, const std::string& d) {
  fs::create_directories(folder);
  fs::create_symlink(d + "/outside", folder + "/prefs.json");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SaveFiles,
    ::testing::Values(
        SaveCase{"ADamagedOneIsMovedAside",
                 [](const std::string& d) {
                   fs::create_directories(d + kUsual);
                   std::ofstream(d + kUsual + "/prefs.json") << "{\"ints\": {\"Level\": ";
                 },
                 "", 0,
                 "gemspire: Your saved game was damaged and is kept aside; starting afresh (D" + kUsual +
                     "/prefs.json is damaged ("},
        SaveCase{"ALinkInTheUsualFolderIsLeftAloneAndThePlayGoesOn",
                 [](const std::string& d) { LinkTheSaveFile(d + kUsual, d); }, "", 0,
                 "gemspire: Your saved game cannot be read; this run plays without saving (D" + kUsual +
                     "/prefs.json is a symbolic link; not followed; left as it is, and this run plays without saving)"},
        SaveCase{"AUsualFolderThatCannotBeMadeFailsTheSaves",
                 [](const std::string& d) {
                   fs::create_directories(d + "/home");
                   std::ofstream(d + "/home/.local") << "a file in the way\n";
                 },
                 "", 3,
                 "gemspire: Progress is not being saved (the data folder cannot be made); the game keeps trying "
                 "(could not save D" +
                     kUsual + "/prefs.json (cannot create the folder "},
        SaveCase{"ALinkInANamedFolderIsRefusedBeforeTheFirstFrame",
                 [](const std::string& d) { LinkTheSaveFile(d + "/named", d); }, "GEMSPIRE_DATA_DIR=D/named", 2,
                 "D/named: cannot use it as the data folder (D/named/prefs.json is a symbolic link; not followed)"}),
    [](const ::testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.name); });

struct ReplayCase {
  const char* name;
  std::string args;  // after the README's replay of a report's row; "D" stands for the test's folder
  int status;
  std::string said;  // the one line on standard error, "D" again for the folder
};

class PlayersFolder : public ::testing::TestWithParam<ReplayCase> {};

// A player at level 250 replays a row of a balancing report (or a test, or a
// bug): the run plays on a store in memory, and the player's folder is
// exactly as it was, whatever the run's outputs are named.
TEST_P(PlayersFolder, IsNeverWrittenByAHeadlessRun) {
  test::TempDir dir;
  const std::string d = dir.Path(), folder = d + kUsual;
  fs::create_directories(folder);
  const std::string save = R"({"version": 1, "ints": {"Level": 250, "Money": 40}, "floats": {}})"
                           "\n";
  std::ofstream(folder + "/prefs.json") << save;
  const Result r = Gemspire(
      "HOME=" + d + "/home",
      "--headless --level 3 --seed 5 --skip-tutorial --autoplay --until-end " + InFolder(GetParam().args, d), d);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(r.err, InFolder(GetParam().said, d) + "\n");
  EXPECT_EQ(ReadAll(folder + "/prefs.json"), save);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no log, no analytics";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlayersFolder,
    ::testing::Values(ReplayCase{"PlaysInMemory", "", 0,
                                 "gemspire: This run keeps its progress in memory only; your saved game is left as it "
                                 "is (headless with no --data-dir)"},
                      ReplayCase{"RefusesADumpOverTheSave", "--dump-state D" + kUsual + "/prefs.json", 2,
                                 "D" + kUsual +
                                     "/prefs.json: cannot write the state dump (it is the data folder's "
                                     "prefs.json)"},
                      ReplayCase{"RefusesARecordOverTheSaveFromAnotherDataFolder",
                                 "--data-dir D/scratch --record D/home/.local/share/../share/gemspire/prefs.json", 2,
                                 "D/home/.local/share/../share/gemspire/prefs.json: cannot write the record file (it "
                                 "is the data folder's prefs.json)"}),
    [](const ::testing::TestParamInfo<ReplayCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gs
