// The analytics client: what it writes, what it keeps, and how it copes with
// a folder it cannot write.
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs {
namespace {

// Events are sent through a world's Analytics system and checked twice: in memory through Sent(),
// and on disk by reading analytics.jsonl back line by line. The fixture's Open points the system
// at a temporary folder and has to come before the first event, because that event initialises the
// client if nothing else has. Further worlds opened on the same folder play the part of later
// runs.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Reporter : public Component<Reporter> {
 public:
  void Start() override { Invoke("Report", 0.25f); }
  void Report() { world().System<Analytics>().ProgressionEvent(ProgressionStatus::Start, "1"); }
  std::span<const InvokeEntry> InvokeTable() const override {
    // Static because the returned span does not own its entries; a local array would be gone by
    // the time the caller reads it.
    static const InvokeEntry table[] = {Invokable<&Reporter::Report>("Report")};
    return table;
  }
};

class AnalyticsTest : public ::testing::Test {
 protected:
  Analytics& Open(World& w) {
    Analytics& a = w.System<Analytics>();
    a.SetFolder(dir.Path());
    return a;
  }
  std::string FilePath() const { return dir.Path() + "/analytics.jsonl"; }
  // Declared before the world, so it is destroyed after it: the folder outlives the system writing
  // into it.
  test::TempDir dir;
  test::TestWorld world;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAndIsReadBackWithoutTheClock) {
  Analytics& a = Open(world);
  a.Initialize();
  world.StepFrames(3);
  a.ProgressionEvent(ProgressionStatus::Start, "12");
  world.StepFrames(2);
  // Quotes and non-ASCII letters must survive both the JSON escaping and the parse below.
  a.ProgressionEvent(ProgressionStatus::Complete, "12 \"quoted\" уровень");
  EXPECT_EQ(a.Sent(), (std::vector<AnalyticsEvent>{{3, ProgressionStatus::Start, "12"},
                                                   {5, ProgressionStatus::Complete, "12 \"quoted\" уровень"}}));
  const std::vector<std::string> lines = Lines(FilePath());
  ASSERT_EQ(lines.size(), 2u);
  const auto first = nlohmann::json::parse(lines[0]);
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(first["event"], "progression");
  EXPECT_EQ(first["status"], "start");
  EXPECT_EQ(first["label"], "12");
  EXPECT_EQ(first["frame"], 3);
  EXPECT_EQ(second["status"], "complete");
  EXPECT_EQ(second["label"], "12 \"quoted\" уровень");
  EXPECT_EQ(second["frame"], 5);
  // Wall-clock time in UTC: 2026-12-22T20:30:00.123Z
  const std::string time = first["time"];
  // 10 characters of date, the T, 8 of time, a dot with 3 digits of milliseconds and the Z make
  // 24.
  EXPECT_EQ(time.size(), 24u) << time;
  EXPECT_EQ(time.back(), 'Z') << time;
}

TEST_F(AnalyticsTest, AnEventCarriesTheFrameItIsSentIn) {
  // Sent by a delayed call of 0.25 s scheduled in the scene-start step: frame 14.
  world.RegisterScene("Game", [](World& w) { w.CreateObject("controller")->AddComponent<Reporter>(); });
  Open(world);
  world.LoadScene(0);
  world.StepFrames(20);
  ASSERT_EQ(world.System<Analytics>().Sent().size(), 1u);
  EXPECT_EQ(world.System<Analytics>().Sent()[0].frame, 14);
}

TEST_F(AnalyticsTest, LaterRunsAppendAndACutOffLineIsEndedFirst) {
  {
    // The inner scope ends this world before the torn text is appended, so the two writers never
    // overlap.
    test::TestWorld first;
    Open(first).ProgressionEvent(ProgressionStatus::Start, "1");  // without Initialize: it initialises itself
  }
  std::ofstream(FilePath(), std::ios::app) << R"({"time":"2026-12-22T20:3)";  // a run killed mid-line
  {
    test::TestWorld second;
    Analytics& a = Open(second);
    a.Initialize();
    a.Initialize();  // every scene start calls it; only the first counts
    a.ProgressionEvent(ProgressionStatus::Complete, "1");
    EXPECT_EQ(a.Sent().size(), 1u);  // what this run sent, not the file's history
  }
  const std::vector<std::string> lines = Lines(FilePath());
  // The fragment has no newline of its own. Had the second run not ended it first, its event would
  // have joined the fragment, leaving two lines and the event unreadable.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["status"], "start");
  // With exceptions turned off, a failed parse returns a discarded value instead of throwing.
  EXPECT_TRUE(nlohmann::json::parse(lines[1], nullptr, false).is_discarded());
  EXPECT_EQ(nlohmann::json::parse(lines[2])["status"], "complete");
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsReportedOnceAndEventsStayInMemory) {
  // A plain file where a parent folder is needed makes creating the folder fail whatever the
  // user's permissions, even for root.
  const std::string blocker = dir.Path() + "/blocker";
  std::ofstream(blocker) << "";
  Analytics& a = world.System<Analytics>();
  a.SetFolder(blocker + "/data");
  a.Initialize();
  a.ProgressionEvent(ProgressionStatus::Start, "4");
  a.ProgressionEvent(ProgressionStatus::Complete, "4");
  EXPECT_FALSE(a.Writing());
  EXPECT_EQ(a.Sent().size(), 2u);
  size_t lines = 0;
  for (const std::string& l : world.GetLog().Recent()) lines += l.starts_with("Analytics: ");
  // Two events were sent, yet the failure is logged once.
  EXPECT_EQ(lines, 1u);
}

TEST_F(AnalyticsTest, ALinkPlantedAsTheEventFileIsNotFollowed) {
  // Lies beside the temporary folder, not in it, so the test removes it itself at the end.
  const std::string outside = dir.Path() + "-outside";
  std::ofstream(outside) << "keep me";
  std::filesystem::create_symlink(outside, FilePath());
  Analytics& a = Open(world);
  a.ProgressionEvent(ProgressionStatus::Start, "1");
  EXPECT_FALSE(a.Writing());
  EXPECT_EQ(a.Sent().size(), 1u);
  EXPECT_EQ(Lines(outside), std::vector<std::string>{"keep me"});
  size_t lines = 0;
  for (const std::string& l : world.GetLog().Recent()) lines += l.find("symbolic link") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  std::filesystem::remove(outside);
}

TEST_F(AnalyticsTest, ALongRunKeepsBoundedFilesAndMemory) {
  Analytics& a = world.System<Analytics>();
  a.SetFolder(dir.Path(), /*rotateAt=*/4096);
  // Three times the kept count, enough to force old events out of memory.
  const int events = 3 * static_cast<int>(Analytics::kKeptEvents);
  for (int i = 0; i < events; ++i) a.ProgressionEvent(ProgressionStatus::Start, std::to_string(i));
  EXPECT_TRUE(a.Writing());
  EXPECT_LE(std::filesystem::file_size(FilePath()), 4096u);
  // This overload of file_size throws when the file is missing, so the line also proves that a
  // rotation took place.
  EXPECT_LE(std::filesystem::file_size(FilePath() + ".1"), 4096u);
  EXPECT_EQ(nlohmann::json::parse(Lines(FilePath()).back())["label"], std::to_string(events - 1));
  // The latest events at least, oldest first, and not every one ever sent.
  EXPECT_GE(a.Sent().size(), Analytics::kKeptEvents);
  EXPECT_LE(a.Sent().size(), 2 * Analytics::kKeptEvents);
  EXPECT_EQ(a.Sent().back().label, std::to_string(events - 1));
  // Labels are consecutive numbers, so last - first + 1 equals the size only if the kept events
  // have no gap: labels 6 to 9 would be 4 events.
  EXPECT_EQ(std::stoi(a.Sent().back().label) - std::stoi(a.Sent().front().label) + 1,
            static_cast<int>(a.Sent().size()));
}

TEST_F(AnalyticsTest, EventsOutliveASceneLoad) {
  world.RegisterScene("Game", [](World&) {});
  Analytics& a = Open(world);
  a.ProgressionEvent(ProgressionStatus::Start, "2");
  world.LoadScene(0);
  // Asks the world for the system again, so a fresh, empty one created by the load would fail
  // here.
  EXPECT_EQ(world.System<Analytics>().Sent().size(), 1u);
}

}  // namespace
}  // namespace gs
