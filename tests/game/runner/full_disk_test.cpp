// A full disk keeps the save, not the log: on a small data folder that fills
// up mid-run, the run plays on, the saves that fail are a notice held while
// they fail and are tried again, the first one that lands clears it, and the
// run ends well because its last save landed. The log and the analytics give
// the room to the save and never leave a line cut in half.
//
// The folder is a 256 KB tmpfs where the test may mount one (as root);
// elsewhere a folder where a save "fails for want of room" by a folder in the
// save file's place, with the free space reported small.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/runner/runner_options.h"
#include "game/runner/session_driver.h"
#include "platform/core/notices.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/data_files.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class SmallDisk {
 public:
  SmallDisk() { mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, "size=256k") == 0; }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
  }
  std::string Folder() const { return dir_.Path() + "/data"; }
  bool Real() const { return mounted_; }

  // Takes every free block (or stands in for that).
  void Fill() {
    if (!mounted_) {
      fs::remove(Folder() + "/prefs.json");
      fs::create_directories(Folder() + "/prefs.json/in-the-way");
      return;
    }
    std::ofstream filler(dir_.Path() + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  void Free() {
    if (mounted_) {
      fs::remove(dir_.Path() + "/filler");
    } else {
      fs::remove_all(Folder() + "/prefs.json");
    }
  }

 private:
  test::TempDir dir_;
  bool mounted_ = false;
};

TEST(FullDisk, KeepsTheSaveAndTellsThePlayerUntilItLandsAgain) {
  SmallDisk disk;
  std::vector<std::string> args = {
      "--headless", "--data-dir", disk.Folder(), "--skip-tutorial", "--seed", "3", "--autoplay", "--levels", "3"};
  ParseResult parsed = ParseRunnerOptions(args);
  ASSERT_EQ(parsed.error, "");
  std::ostringstream out, err;
  SessionDriver driver(parsed.options, FrontEnd::kHeadless, out, err);
  ASSERT_TRUE(driver.Ok()) << err.str();
  World& world = driver.GetWorld();
  if (!disk.Real()) world.GetSaveFirst().SetFreeSpace([](const std::string&) { return uint64_t{100 * 1024}; });
  ASSERT_TRUE(driver.Start());
  Notices& notices = world.System<Notices>();
  disk.Fill();

  bool sawFailing = false, sawSavedAgain = false;
  int64_t failingFor = 0;
  while (!driver.Step()) {
    if (notices.Holding("save")) {
      sawFailing = true;
      // The player is told on screen, and the game keeps trying.
      EXPECT_EQ(notices.Current().rfind("Progress is not being saved (", 0), 0u) << notices.Current();
      if (++failingFor == 60) disk.Free();
    }
    sawSavedAgain = sawSavedAgain || notices.Current() == "Progress is saved again";
  }
  EXPECT_TRUE(sawFailing);
  EXPECT_TRUE(sawSavedAgain);
  EXPECT_LE(failingFor, 60 + Prefs::kRetryFrames) << "the retry lands once there is room";
  EXPECT_EQ(driver.Finish(), 0) << "the last save landed: " << err.str();
  const int level = world.System<Prefs>().GetInt("Level");
  EXPECT_EQ(level, 4);

  // Said once each on standard error, in the notices' words.
  const std::string said = err.str();
  EXPECT_EQ(said.find("gemspire: Progress is not being saved ("), said.rfind("gemspire: Progress is not being saved ("))
      << said;
  EXPECT_NE(said.find("gemspire: Progress is saved again\n"), std::string::npos) << said;

  // The next run reads every level won.
  test::TestWorld next;
  Prefs& again = next.System<Prefs>();
  again.SetFolder(disk.Folder());
  EXPECT_EQ(again.GetInt("Level"), 4);
  // The log and the analytics hold whole lines only, whatever they held back.
  for (const char* name : {"/gemspire.log", "/analytics.jsonl"}) {
    const std::string lines = test::ReadFile(disk.Folder() + name);
    EXPECT_TRUE(lines.empty() || lines.back() == '\n') << name;
  }
  // 256 KB with room for the save: the lines had too little room to be written at all.
  if (disk.Real()) EXPECT_EQ(test::ReadFile(disk.Folder() + "/gemspire.log"), "");
}

}  // namespace
}  // namespace gs
