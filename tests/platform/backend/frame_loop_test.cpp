// One display frame at a time, as any backend drives it: the steps the wall
// clock owes (or one a frame), the app's hooks around them, the end of the
// run, the screenshots, and the scene's screen following the surface. A fake
// surface and renderer stand in for the window and GL.
#include "platform/backend/frame_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_presets.h"
#include "platform/render/render_scale.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

namespace gs::test {
namespace {

class FakeSurface : public Surface {
 public:
  glm::ivec2 size{270, 480};
  float ratio = 1.f;
  SafeAreaInsets insets;
  int presents = 0;
  float fraction = 1.f;  // as SetResolution left it
  bool drawable = true;
  glm::ivec2 PixelSize() const override { return size; }
  float PixelRatio() const override { return ratio; }
  SafeAreaInsets SafeArea() const override { return insets; }
  void Present() override { ++presents; }
  void SetResolution(float f) override { fraction = f; }
  glm::ivec2 DrawingSize() const override { return glm::ivec2(glm::round(glm::vec2(size) * fraction)); }
  bool Drawable() const override { return drawable; }
};

class FakeRenderer : public Renderer {
 public:
  struct Drawn {
    int64_t frame;
    glm::ivec2 size;
  };
  struct Saved {
    std::string path;
    int64_t frame;
  };
  std::vector<Drawn> drawn;
  std::vector<Saved> saved;
  bool failSaves = false;

  void Draw(World& world, int width, int height) override { drawn.push_back({world.FrameCount(), {width, height}}); }
  bool SaveFrame(const std::string& path, int, int, std::string& error) override {
    if (failSaves) {
      error = "disk full";
      return false;
    }
    saved.push_back({path, drawn.empty() ? -1 : drawn.back().frame});
    return true;
  }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  FrameLoop& Loop() {
    if (!loop_) loop_ = std::make_unique<FrameLoop>(world, options, surface, renderer);
    return *loop_;
  }
  // Frames of one step each until the run ends; returns how many were drawn.
  int RunToTheEnd(int limit = 100) {
    int frames = 0;
    while (frames < limit && Loop().Frame(1.0 / 60.0)) ++frames;
    return frames + 1;
  }
  bool Logged(const std::string& line) { return world.GetLog().Contains(line); }

  TestWorld world;
  BackendOptions options;
  FakeSurface surface;
  FakeRenderer renderer;

 private:
  std::unique_ptr<FrameLoop> loop_;
};

TEST_F(FrameLoopTest, TheAppsStartSeesTheSurfacesSize) {
  glm::ivec2 seen{0};
  options.startScene = [&](World& w) {
    const UiSystem& ui = w.System<UiSystem>();
    seen = {ui.ScreenWidth(), ui.ScreenHeight()};
    return true;
  };
  EXPECT_TRUE(Loop().Start());
  EXPECT_EQ(seen, surface.size);
}

TEST_F(FrameLoopTest, AFailedStartEndsTheRunBeforeAnyFrame) {
  options.startScene = [](World&) { return false; };
  EXPECT_FALSE(Loop().Start());
  EXPECT_FALSE(Loop().Frame(1.0 / 60.0));
  EXPECT_EQ(world.FrameCount(), 0);
  EXPECT_TRUE(renderer.drawn.empty());
}

struct PaceCase {
  const char* name;
  bool oneStepPerFrame;
  double seconds;  // wall time of the one display frame
  int64_t steps;
};

class FramePaceTest : public FrameLoopTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(FramePaceTest, AFrameStepsWhatItOwesAndIsDrawnAndShown) {
  options.oneStepPerFrame = GetParam().oneStepPerFrame;
  ASSERT_TRUE(Loop().Start());
  EXPECT_TRUE(Loop().Frame(GetParam().seconds));
  EXPECT_EQ(world.FrameCount(), GetParam().steps);
  ASSERT_EQ(renderer.drawn.size(), 1u);
  EXPECT_EQ(renderer.drawn[0].frame, GetParam().steps);  // the newest state
  EXPECT_EQ(renderer.drawn[0].size, surface.size);
  EXPECT_EQ(surface.presents, 1);
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePaceTest,
                         ::testing::Values(PaceCase{"thirtyHertz", false, 2.0 / 60.0, 2},
                                           // 120 Hz: a frame with no step is drawn all the same.
                                           PaceCase{"oneTwentyHertz", false, 0.5 / 60.0, 0},
                                           PaceCase{"oneStepPerFrame", true, 2.0 / 60.0, 1},
                                           PaceCase{"oneStepEvenIfTheClockStood", true, 0.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, TheAppsHooksRunAroundEveryStepUntilItIsFinished) {
  options.oneStepPerFrame = true;
  std::vector<int64_t> before;
  options.beforeStep = [&](World& w) { before.push_back(w.FrameCount()); };
  options.finished = [](World& w) { return w.FrameCount() == 3; };
  ASSERT_TRUE(Loop().Start());
  EXPECT_EQ(RunToTheEnd(), 3);
  EXPECT_EQ(before, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_EQ(renderer.drawn.size(), 3u);  // the frame that finished is still drawn
  EXPECT_FALSE(Loop().Frame(1.0 / 60.0));
  EXPECT_EQ(world.FrameCount(), 3);
  EXPECT_EQ(renderer.drawn.size(), 3u);
}

TEST_F(FrameLoopTest, MaxFramesStopsTheStepsOfAFrameThatOwesMore) {
  options.maxFrames = 3;
  ASSERT_TRUE(Loop().Start());
  EXPECT_FALSE(Loop().Frame(5.0 / 60.0));
  EXPECT_EQ(world.FrameCount(), 3);
  ASSERT_EQ(renderer.drawn.size(), 1u);
  EXPECT_EQ(renderer.drawn[0].frame, 3);
}

// A surface with nothing to draw on (a browser took the GL context away):
// the game steps on (paused, it shows its pause menu once drawn again), and
// nothing is drawn, shown or saved until it is back.
TEST_F(FrameLoopTest, WhileTheSurfaceCannotBeDrawnTheFramesOnlyStep) {
  options.oneStepPerFrame = true;
  options.screenshot = "end.png";
  ASSERT_TRUE(Loop().Start());
  surface.drawable = false;
  for (int i = 0; i < 3; ++i) Loop().Frame(1.0 / 60.0);
  EXPECT_EQ(world.FrameCount(), 3);
  EXPECT_TRUE(renderer.drawn.empty());
  EXPECT_EQ(surface.presents, 0);
  surface.drawable = true;
  Loop().Frame(1.0 / 60.0);
  ASSERT_EQ(renderer.drawn.size(), 1u);
  EXPECT_EQ(renderer.drawn[0].frame, 4);
  EXPECT_EQ(surface.presents, 1);
  surface.drawable = false;
  Loop().Finish();
  EXPECT_TRUE(renderer.saved.empty()) << "no picture to save";
  EXPECT_TRUE(Logged("Screenshot not saved: the surface has nothing to draw on (end.png)"));
}

TEST_F(FrameLoopTest, TheScreenFollowsAResizedSurfaceBeforeTheFramesSteps) {
  options.oneStepPerFrame = true;
  glm::ivec2 seen{0};
  options.beforeStep = [&](World& w) {
    seen = {w.System<UiSystem>().ScreenWidth(), w.System<UiSystem>().ScreenHeight()};
  };
  ASSERT_TRUE(Loop().Start());
  surface.size = {1080, 1920};
  Loop().Frame(1.0 / 60.0);
  EXPECT_EQ(seen, surface.size);
  EXPECT_EQ(renderer.drawn.back().size, surface.size);
}

// A phone turned or a browser bar shown changes only the pixel ratio or the
// insets: the interface sees that too, and a run simulating another device
// keeps its own values whatever the surface says.
TEST_F(FrameLoopTest, TheScreensPixelRatioAndInsetsFollowTheSurfaceUnlessTheRunSetsThem) {
  const UiSystem& ui = world.System<UiSystem>();
  surface.ratio = 2.f;
  surface.insets = {0, 88, 0, 68};
  ASSERT_TRUE(Loop().Start());
  EXPECT_EQ(ui.PixelRatio(), 2.f);
  EXPECT_EQ(ui.Insets(), surface.insets);
  surface.insets = {88, 0, 88, 42};
  Loop().Frame(1.0 / 60.0);
  EXPECT_EQ(ui.Insets(), surface.insets);

  TestWorld other;
  options.safeArea = SafeAreaInsets{0, 132, 0, 102};
  options.pixelRatio = 2.75f;
  FrameLoop simulated(other, options, surface, renderer);
  ASSERT_TRUE(simulated.Start());
  simulated.Frame(1.0 / 60.0);
  EXPECT_EQ(other.System<UiSystem>().PixelRatio(), 2.75f);
  EXPECT_EQ(other.System<UiSystem>().Insets(), *options.safeArea);
}

// Frames at 30 a second on a screen of 3 pixels a point: the frame is drawn
// smaller (render_scale_test.cpp says how much), while the interface keeps
// the surface's full size and the state it shows; without the option, or at
// one pixel a point, nothing changes.
TEST_F(FrameLoopTest, SlowFramesDrawSmallerOnlyWhereTheRunAdaptsTheResolution) {
  surface.size = {1170, 2532};
  surface.ratio = 3.f;
  for (const bool adaptive : {false, true}) {
    TestWorld w;
    FakeRenderer r;
    options.adaptiveResolution = adaptive;
    FrameLoop loop(w, options, surface, r);
    ASSERT_TRUE(loop.Start());
    for (int i = 0; i < 30; ++i) loop.Frame(1.0 / 30.0);
    EXPECT_EQ(w.System<UiSystem>().ScreenWidth(), 1170);
    EXPECT_EQ(w.System<UiSystem>().PixelRatio(), 3.f);
    if (adaptive) {
      EXPECT_LT(r.drawn.back().size.x, 1170);
      EXPECT_GE(r.drawn.back().size.x, 390) << "never under one pixel a point";
      EXPECT_EQ(r.drawn.back().size, surface.DrawingSize());
      EXPECT_LT(w.System<RenderScale>().Scale(), 3.f);
    } else {
      EXPECT_EQ(r.drawn.back().size, glm::ivec2(1170, 2532));
      EXPECT_EQ(w.FindSystem<RenderScale>(), nullptr);
    }
    surface.fraction = 1.f;
  }
  surface.ratio = 1.f;
  TestWorld w;
  FakeRenderer r;
  FrameLoop loop(w, options, surface, r);
  ASSERT_TRUE(loop.Start());
  for (int i = 0; i < 30; ++i) loop.Frame(1.0 / 30.0);
  EXPECT_EQ(r.drawn.back().size, surface.size);
}

TEST_F(FrameLoopTest, ChosenFramesAndMomentsAreSavedOnceAndMissedOnesAreLogged) {
  options.oneStepPerFrame = true;
  options.maxFrames = 3;
  options.screenshotsAt = {{2, "two.png"}, {0, "first.png"}, {100, "never.png"}};
  options.screenshotNow = [](World& w) { return w.FrameCount() == 1 ? std::string("moment.png") : std::string(); };
  ASSERT_TRUE(Loop().Start());
  RunToTheEnd();
  Loop().Finish();
  ASSERT_EQ(renderer.saved.size(), 3u);
  EXPECT_EQ(renderer.saved[0].path, "first.png");
  EXPECT_EQ(renderer.saved[0].frame, 1);  // the first frame drawn
  EXPECT_EQ(renderer.saved[1].path, "moment.png");
  EXPECT_EQ(renderer.saved[2].path, "two.png");
  EXPECT_EQ(renderer.saved[2].frame, 2);
  EXPECT_TRUE(Logged("Screenshot saved: two.png"));
  EXPECT_TRUE(Logged("Screenshot not saved: the run ended before frame 100 (never.png)"));
}

TEST_F(FrameLoopTest, TheEndOfRunScreenshotDrawsTheLastStateAgain) {
  options.oneStepPerFrame = true;
  options.screenshot = "end.png";
  ASSERT_TRUE(Loop().Start());
  Loop().Frame(1.0 / 60.0);
  Loop().Stop();  // the player closed the window
  Loop().Finish();
  ASSERT_EQ(renderer.drawn.size(), 2u) << "the back buffer is gone after a present";
  ASSERT_EQ(renderer.saved.size(), 1u);
  EXPECT_EQ(renderer.saved[0].path, "end.png");
  EXPECT_EQ(renderer.saved[0].frame, 1);
}

TEST_F(FrameLoopTest, ScreenshotsOfARunThatDrewNothingOrCouldNotSaveAreLogged) {
  options.screenshot = "end.png";
  renderer.failSaves = true;
  ASSERT_TRUE(Loop().Start());
  ::testing::internal::CaptureStderr();
  Loop().Finish();
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(renderer.drawn.size(), 1u);
  EXPECT_TRUE(Logged("Screenshot of a run that drew nothing: the first frame is drawn"));
  EXPECT_TRUE(Logged("Screenshot not saved: disk full"));
  // A screenshot asked for and not saved is said on the terminal, with the log's echo off.
  EXPECT_EQ(shown, "Screenshot not saved: disk full\n");
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// How long a start takes is measured from the launch the app gives to the
// present of the first frame, and said once.
TEST_F(FrameLoopTest, TheFirstFrameShownIsTimedFromTheLaunchOnce) {
  options.launched = std::chrono::steady_clock::now() - std::chrono::milliseconds(250);
  ASSERT_TRUE(Loop().Start());
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  int lines = 0;
  int ms = -1;
  for (const std::string& line : world.GetLog().Recent())
    if (line.rfind("First frame shown ", 0) == 0) {
      ++lines;
      ms = std::stoi(line.substr(18));
      EXPECT_EQ(line.substr(line.size() - 16), " ms after launch") << line;
    }
  EXPECT_EQ(lines, 1);
  EXPECT_GE(ms, 250);
}

TEST_F(FrameLoopTest, WithoutALaunchTimeNoStartIsTimed) {
  ASSERT_TRUE(Loop().Start());
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  for (const std::string& line : world.GetLog().Recent())
    EXPECT_EQ(line.rfind("First frame shown", 0), std::string::npos);
}

// The sounds a scene asked for wait until a frame is on screen, then come a
// few a frame.
TEST_F(FrameLoopTest, TheFirstFrameMakesNoSoundAndEachLaterOneMakesAFew) {
  SoundBank& bank = world.System<SoundBank>();
  std::vector<AudioClipRef> clips;
  for (int i = 0; i < 2 * FrameLoop::kSoundsPerFrame + 1; ++i)
    clips.push_back(bank.Get("tap" + std::to_string(i), [](std::string name) { return sound_presets::Tap(name); }));
  ASSERT_TRUE(Loop().Start());
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  EXPECT_EQ(surface.presents, 1);
  EXPECT_EQ(bank.Unmade(), clips.size());
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  EXPECT_EQ(bank.Unmade(), clips.size() - FrameLoop::kSoundsPerFrame);
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  ASSERT_TRUE(Loop().Frame(1.0 / 60.0));
  EXPECT_EQ(bank.Unmade(), 0u);
  for (const AudioClipRef& clip : clips) EXPECT_FALSE(clip->samples.empty()) << clip->name;
}

}  // namespace
}  // namespace gs::test
