// The game's own scene drawn on SDL's offscreen driver: the menu, a running
// level and the finish screen each show what a player must see. Checked with
// tolerances against the scene's own colours, never pixel-exact.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/runner/auto_player.h"
#include "game/runner/game_session.h"
#include "game/spawn/spawn_script.h"
#include "platform/backend/sdl/desktop_options.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/marks.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace gs::test {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  glm::vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.f;
  }
  // Mean colour over a rectangle of screen pixels.
  glm::vec3 Mean(glm::ivec2 lo, glm::ivec2 hi) const {
    glm::vec3 sum(0.f);
    int n = 0;
    for (int y = std::max(lo.y, 0); y < std::min(hi.y, height); ++y)
      for (int x = std::max(lo.x, 0); x < std::min(hi.x, width); ++x, ++n) sum += At(x, y);
    return n ? sum / static_cast<float>(n) : sum;
  }
};

class GameRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunnerOptions options;
    options.dataDir = data_.Path();
    options.seed = 1;
    options.level = 1;
    options.skipTutorial = true;
    session_ = std::make_unique<GameSession>(options);
    world().GetLog().SetEcho(false);
    world().System<InputSystem>();
    ASSERT_TRUE(session_->Start()) << session_->Error();

    DesktopOptions desktop;
    desktop.offscreen = true;
    desktop.windowWidth = kWidth;
    desktop.windowHeight = kHeight;
    std::string error;
    window_ = SdlWindow::Open(desktop, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = GlRenderer::Create(world(), window_->Gles());
    ASSERT_TRUE(renderer_);
    size_ = window_->DrawableSize();
    world().System<UiSystem>().SetScreenSize(size_.x, size_.y);
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    session_.reset();
  }

  World& world() { return session_->GetWorld(); }

  Shot Draw(const char* name) {
    renderer_->Draw(world(), size_.x, size_.y);
    Shot s;
    s.width = size_.x;
    s.height = size_.y;
    GlRenderer::ReadPixels(size_.x, size_.y, s.rgba);
    if (const char* dir = std::getenv("GEMSPIRE_RENDER_TEST_OUT")) {
      std::string error;
      WritePng(std::string(dir) + "/game_" + name + ".png", s.width, s.height, s.rgba, error);
    }
    return s;
  }

  // The level's two gradient colours, from the picture the camera painted.
  void Gradient(glm::vec3& top, glm::vec3& bottom) {
    const auto& texture = CameraScript::Instance->backgroundTexture;
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->pixels.size(), 2u);
    bottom = glm::vec3(texture->pixels[0]) / 255.f;
    top = glm::vec3(texture->pixels[1]) / 255.f;
  }

  // A widget's rectangle in screen pixels, shrunk a little to stay inside it.
  void ScreenRect(const char* widget, glm::ivec2& lo, glm::ivec2& hi) {
    UiSystem& ui = world().System<UiSystem>();
    GameObject* obj = world().Find(widget);
    ASSERT_NE(obj, nullptr) << widget;
    const CanvasRect r = ui.WidgetRect(*obj);
    const glm::vec2 a = ui.CanvasToScreen(r.min), b = ui.CanvasToScreen(r.max);
    const glm::vec2 mn = glm::min(a, b), mx = glm::max(a, b);
    const glm::vec2 inset = (mx - mn) * 0.2f;
    lo = glm::ivec2(mn + inset);
    hi = glm::ivec2(mx - inset);
    ASSERT_GT(hi.x, lo.x) << widget;
    ASSERT_GT(hi.y, lo.y) << widget;
  }

  void ExpectStandsOut(const Shot& shot, const char* widget, glm::vec3 top, glm::vec3 bottom) {
    glm::ivec2 lo, hi;
    ScreenRect(widget, lo, hi);
    // The background there: the gradient at that height of the screen.
    const float v = 1.f - (static_cast<float>(lo.y + hi.y) * 0.5f) / static_cast<float>(shot.height);
    const glm::vec3 behind = glm::mix(bottom, top, glm::clamp((v - 0.25f) * 2.f, 0.f, 1.f));
    EXPECT_GT(glm::length(shot.Mean(lo, hi) - behind), 0.08f) << widget << " blends into the background";
  }

  void ExpectGradientAtEdges(const Shot& shot, glm::vec3 top, glm::vec3 bottom) {
    // Left edge, away from the column in the middle and the corner widgets.
    const glm::vec3 high = shot.Mean({1, shot.height / 6}, {8, shot.height / 6 + 8});
    const glm::vec3 low = shot.Mean({1, shot.height - 12}, {8, shot.height - 4});
    EXPECT_LT(glm::length(high - top), 0.12f);
    EXPECT_LT(glm::length(low - bottom), 0.12f);
  }

  void StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) world().Step();
  }

  TempDir data_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  glm::ivec2 size_{0};
};

TEST_F(GameRenderTest, MenuShowsGradientTitleAndPlayButton) {
  world().StepFrames(60);  // the menu has slid in
  glm::vec3 top, bottom;
  Gradient(top, bottom);
  const Shot shot = Draw("menu");
  ExpectGradientAtEdges(shot, top, bottom);
  ExpectStandsOut(shot, "playButton", top, bottom);
  ExpectStandsOut(shot, "levelText", top, bottom);
}

TEST_F(GameRenderTest, RunningLevelShowsItsJewelColours) {
  world().StepFrames(60);  // the menu has slid in: the play button can be pressed
  world().System<InputSystem>().Queue().Push(TouchEvent::Press(world().FrameCount(), "playButton"));
  world().StepFrames(120);
  glm::vec3 top, bottom;
  Gradient(top, bottom);
  const Shot shot = Draw("level");
  ExpectGradientAtEdges(shot, top, bottom);

  // The colours of the jewels standing in the chain right now.
  std::vector<MeshRenderer*> renderers;
  for (GameObject* root : world().Roots()) root->GetComponentsInChildren(renderers, false);
  std::vector<glm::vec3> palette;
  for (const MeshRenderer* r : renderers) {
    if (r->mesh != "jewel" || !r->Enabled()) continue;
    const glm::vec3 c(r->EffectiveColor());
    bool known = false;
    for (const glm::vec3& p : palette) known = known || glm::length(p - c) < 0.02f;
    if (!known) palette.push_back(c);
  }
  ASSERT_GE(palette.size(), 2u);
  for (size_t c = 0; c < palette.size(); ++c) {
    int hits = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const glm::vec3 px = shot.At(x, y);
        const float d = glm::length(px - palette[c]);
        if (d > 0.3f) continue;
        bool nearest = true;
        for (size_t o = 0; o < palette.size(); ++o)
          if (o != c && glm::length(px - palette[o]) < d) nearest = false;
        hits += nearest;
      }
    EXPECT_GT(hits, 10) << "jewel colour " << c << " is not on screen";
  }
  EXPECT_LT(renderer_->Stats().drawCalls, 30);
}

// "ColorMarks" = 1 engraves each colour's mark from the next frame on: the
// jewels (the ready one large at the launcher) change only where their marks
// lie, and in the same draws.
TEST_F(GameRenderTest, ColourMarksShowFromTheFrameAfterTheSwitchInTheSameDraws) {
  world().StepFrames(60);
  world().System<InputSystem>().Queue().Push(TouchEvent::Press(world().FrameCount(), "playButton"));
  world().StepFrames(120);  // both balls wait at their spots
  Draw("marks_off");
  const RenderStats off = renderer_->Stats();
  EXPECT_EQ(off.markedInstances, 0);

  world().System<Prefs>().SetInt("ColorMarks", 1);
  world().Step();
  const Shot on = Draw("marks_on");
  const RenderStats marked = renderer_->Stats();
  // The same frame with the marks held off: what differs is the marks alone.
  MarkSwitch& marks = world().System<MarkSwitch>();
  ASSERT_TRUE(marks.on);
  marks.on = false;
  const Shot same = Draw("marks_held_off");
  marks.on = true;
  EXPECT_GE(marked.markedInstances, 2) << "the ready and the waiting jewel at least";
  EXPECT_EQ(marked.drawCalls, renderer_->Stats().drawCalls);

  // Around the ready jewel, its mark's groove.
  const GameObject* ready = ControllerScript::Instance->thrownBallsList.at(0).get();
  const Camera* camera = world().Find("View")->GetComponent<Camera>();
  const glm::vec3 at = camera->WorldToScreenPoint(ready->Position(), glm::vec2(size_));
  int changed = 0, around = 0;
  for (int y = static_cast<int>(at.y) - 12; y <= static_cast<int>(at.y) + 12; ++y)
    for (int x = static_cast<int>(at.x) - 12; x <= static_cast<int>(at.x) + 12; ++x, ++around)
      changed += glm::length(on.At(x, y) - same.At(x, y)) > 0.2f;
  EXPECT_GT(changed, around / 20) << "no mark on the ready jewel";
}

// A context lost and replaced (a browser's WebGL context dropped and given
// back): the renderer lets go of every GL object and makes them all again
// from its own data, and the same frame draws as the same picture: the
// gradient's texture, the jewels with their marks, the interface and its
// labels from the font atlas.
TEST_F(GameRenderTest, ReleasedGlObjectsComeBackAsTheSamePicture) {
  world().System<Prefs>().SetInt("ColorMarks", 1);
  world().StepFrames(60);
  world().System<InputSystem>().Queue().Push(TouchEvent::Press(world().FrameCount(), "playButton"));
  world().StepFrames(120);
  const Shot before = Draw("before_release");
  const int draws = renderer_->Stats().drawCalls;
  renderer_->Release();
  const Shot after = Draw("after_release");
  EXPECT_EQ(renderer_->Stats().drawCalls, draws);
  ASSERT_EQ(after.rgba.size(), before.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.rgba.size(); ++i) differing += std::abs(before.rgba[i] - after.rgba[i]) > 2;
  EXPECT_EQ(differing, 0u);
  // Released twice in a row, and drawn on: still the same.
  renderer_->Release();
  renderer_->Release();
  EXPECT_EQ(Draw("after_second_release").rgba, after.rgba);
}

TEST_F(GameRenderTest, FinishScreenStandsOut) {
  // The built-in player presses play and plays; it is stopped once the level
  // is won, before it would press the finish screen's button.
  AutoPlayer player(world());
  const PlayStats& stats = world().System<PlayStats>();
  StepUntil(
      [&] {
        if (stats.finished || stats.gameOver || ControllerScript::Instance->ballsList.empty()) return true;
        player.Think();
        return false;
      },
      6000);
  ASSERT_FALSE(stats.gameOver) << "autoplay lost level 1";
  ASSERT_TRUE(stats.finished || ControllerScript::Instance->ballsList.empty()) << "autoplay did not clear level 1";
  // The coin as the level showed it, before the finish screen's overlay.
  glm::ivec2 coinLo, coinHi;
  ScreenRect("coinIcon", coinLo, coinHi);
  const glm::vec3 coinInPlay = Draw("before_finish").Mean(coinLo, coinHi);
  // The chest phase is not what this picture is about: open the finish screen as the chest would.
  if (!stats.finished) ControllerScript::Instance->ShowFinishUI();
  world().StepFrames(90);  // the finish screen has slid in
  glm::vec3 top, bottom;
  Gradient(top, bottom);
  const Shot shot = Draw("finish");
  ExpectStandsOut(shot, "finishButton", top, bottom);
  // The coin just earned is not dimmed with the level behind the overlay.
  EXPECT_LT(glm::length(shot.Mean(coinLo, coinHi) - coinInPlay), 0.05f) << "the coin is dimmed";
}

}  // namespace
}  // namespace gs::test
