// The renderer on SDL's offscreen driver with Mesa's software GL: what each
// picture must show, checked with tolerances (never pixel-exact).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop_scene.h"
#include "platform/backend/sdl/desktop_options.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/look_registry.h"
#include "platform/render/marks.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

namespace gs::test {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  glm::vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.f;
  }
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override {
    DesktopOptions options;
    options.offscreen = true;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    std::string error;
    window_ = SdlWindow::Open(options, error);
    ASSERT_TRUE(window_) << error;
  }
  void TearDown() override { window_.reset(); }

  Picture Draw(World& world, const char* name) {
    auto renderer = GlRenderer::Create(world, window_->Gles());
    EXPECT_TRUE(renderer);
    if (!renderer) return {};
    return DrawWith(*renderer, world, name);
  }

  Picture DrawWith(GlRenderer& renderer, World& world, const char* name) {
    Picture p;
    const glm::ivec2 size = window_->DrawableSize();
    world.System<UiSystem>().SetScreenSize(size.x, size.y);
    renderer.Draw(world, size.x, size.y);
    stats_ = renderer.Stats();
    p.width = size.x;
    p.height = size.y;
    GlRenderer::ReadPixels(size.x, size.y, p.rgba);
    if (const char* dir = std::getenv("GEMSPIRE_RENDER_TEST_OUT")) {
      std::string error;
      WritePng(std::string(dir) + "/" + name + ".png", p.width, p.height, p.rgba, error);
    }
    return p;
  }

  std::unique_ptr<SdlWindow> window_;
  RenderStats stats_;
};

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

// Pixels where two pictures of one size differ visibly.
int Differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += Distance(a.At(x, y), b.At(x, y)) > 0.02f;
  return n;
}

TEST_F(RenderTest, LevelShowsGradientJewelPaletteAndInterface) {
  TestWorld world;
  BuildDesktopScene(world, 40);
  const Picture p = Draw(world, "level");
  ASSERT_EQ(p.width, kWidth);
  // The gradient: its lower colour alone at the bottom, the upper at the top
  // (corners, away from the scene and the widgets).
  EXPECT_LT(Distance(p.At(2, kHeight - 3), glm::vec3(DesktopScene::kBottom)), 0.06f);
  EXPECT_LT(Distance(p.At(2, 2), glm::vec3(DesktopScene::kTop)), 0.06f);
  // Every jewel colour shows somewhere: some pixel lies closer to it than to
  // any other palette colour and is well saturated.
  for (size_t c = 0; c < DesktopScene::kJewelColors.size(); ++c) {
    const glm::vec3 want(DesktopScene::kJewelColors[c]);
    int hits = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const glm::vec3 px = p.At(x, y);
        const float d = Distance(px, want);
        if (d > 0.25f) continue;
        bool nearest = true;
        for (size_t o = 0; o < DesktopScene::kJewelColors.size(); ++o)
          if (o != c && Distance(px, glm::vec3(DesktopScene::kJewelColors[o])) < d) nearest = false;
        hits += nearest;
      }
    EXPECT_GT(hits, 15) << "jewel colour " << c << " not on screen";
  }
  EXPECT_LT(stats_.drawCalls, 10);
}

// Depth left by earlier frames hides nothing: the camera backs away frame by
// frame (every depth in the picture grows), and each frame one renderer draws
// matches what a new renderer draws of the same moment.
TEST_F(RenderTest, EarlierFramesDepthHidesNothing) {
  TestWorld world;
  BuildDesktopScene(world, 40);
  auto renderer = GlRenderer::Create(world, window_->Gles());
  ASSERT_TRUE(renderer);
  GameObject* camera = world.Find("Main Camera");
  for (int frame = 0; frame < 9; ++frame) {
    camera->SetPosition(camera->Position() + glm::vec3(0.f, 0.f, -0.4f));
    const Picture kept = DrawWith(*renderer, world, "depth_kept");
    const Picture fresh = Draw(world, "depth_fresh");
    EXPECT_LT(Differing(kept, fresh), kWidth * kHeight / 2000) << "frame " << frame;
  }
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

TEST_F(RenderTest, LaserBeamGlowsAndBonusesDrawInFewCalls) {
  TestWorld world;
  BuildDesktopScene(world, 40, /*bonuses=*/true);
  const Picture p = Draw(world, "bonuses");
  // The beam runs straight up the screen: along it the picture is much
  // brighter and redder than the gradient beside it.
  GameObject* beam = world.Find("Laser beam");
  ASSERT_NE(beam, nullptr);
  const Camera* camera = world.Find("Main Camera")->GetComponent<Camera>();
  const glm::vec2 screen(p.width, p.height);
  const glm::vec3 a = camera->WorldToScreenPoint(glm::vec3(0.3f, -7.f, -0.5f), screen);
  const int x = static_cast<int>(a.x), y = std::clamp(static_cast<int>(a.y), 0, p.height - 1);
  ASSERT_GT(x, 3);
  ASSERT_LT(x, p.width - 3);
  const glm::vec3 on = p.At(x, y), beside = p.At(std::min(x + 40, p.width - 1), y);
  EXPECT_GT(on.r, 0.9f);
  EXPECT_GT(on.r + on.g + on.b, beside.r + beside.g + beside.b - 0.05f);
  // Jewels, column, ring, four pickups, the beam, the burst, background and
  // interface: a handful of calls, not one per object.
  EXPECT_LT(stats_.drawCalls, 16);
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

TEST_F(RenderTest, WhatTheSceneRegistersAfterTheRendererWasMadeDrawsAtTheNextFrame) {
  // The window makes its renderer before the first scene registers its meshes and looks.
  TestWorld early;
  auto renderer = GlRenderer::Create(early, window_->Gles());
  ASSERT_TRUE(renderer);
  BuildDesktopScene(early, 40);
  const Picture late = DrawWith(*renderer, early, "registered_late");
  TestWorld world;
  BuildDesktopScene(world, 40);
  const Picture first = Draw(world, "registered_first");
  ASSERT_EQ(late.rgba.size(), first.rgba.size());
  EXPECT_EQ(Differing(late, first), 0);
}

TEST_F(RenderTest, ALookThatDoesNotCompileIsNamedInTheLogAndTheSceneDrawsOn) {
  TestWorld world;
  BuildDesktopScene(world, 40);
  auto renderer = GlRenderer::Create(world, window_->Gles());
  ASSERT_TRUE(renderer);
  const Picture before = DrawWith(*renderer, world, "before_broken_look");
  world.System<LookRegistry>().Register({"broken", "c = nonsense;"});
  const Picture after = DrawWith(*renderer, world, "after_broken_look");
  EXPECT_TRUE(world.GetLog().Contains("Renderer: the looks \"broken\" do not compile; they draw as \"lit\""));
  EXPECT_EQ(Differing(before, after), 0) << "the scene's own looks stopped drawing";
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// A picture's bright pixels, as a shape: where they lie, about their centre,
// in units of the square root of their area, so one shape at another size or
// turn is the same shape.
struct Shape {
  std::vector<glm::vec2> inside;  // pixel centres
  glm::vec2 centre{0.f};
  float unit = 1.f;
  std::vector<bool> grid;
  int width = 0, height = 0;
  glm::ivec2 origin{0};

  Shape(const Picture& p, glm::ivec2 lo, glm::ivec2 hi) : width(hi.x - lo.x), height(hi.y - lo.y), origin(lo) {
    grid.assign(static_cast<size_t>(width * height), false);
    for (int y = lo.y; y < hi.y; ++y)
      for (int x = lo.x; x < hi.x; ++x)
        if (const glm::vec3 c = p.At(x, y); c.r + c.g + c.b > 1.5f) {
          grid[static_cast<size_t>((y - lo.y) * width + (x - lo.x))] = true;
          inside.push_back(glm::vec2(x, y) + 0.5f);
        }
    for (const glm::vec2& q : inside) centre += q;
    if (!inside.empty()) centre /= static_cast<float>(inside.size());
    unit = std::sqrt(static_cast<float>(inside.size()));
  }
  // Whether the point at `u` (in shape units from the centre) is inside.
  bool At(glm::vec2 u) const {
    const glm::ivec2 q = glm::ivec2(glm::floor(centre + u * unit)) - origin;
    return q.x >= 0 && q.y >= 0 && q.x < width && q.y < height && grid[static_cast<size_t>(q.y * width + q.x)];
  }
};

// How much of two shapes overlaps at best, over every turn of one of them:
// 1 for one shape, at any size and turn.
float BestOverlap(const Shape& a, const Shape& b) {
  float best = 0.f;
  for (int degrees = 0; degrees < 360; degrees += 4) {
    const float t = glm::radians(static_cast<float>(degrees));
    const glm::mat2 turn(std::cos(t), std::sin(t), -std::sin(t), std::cos(t));
    int both = 0, either = 0;
    for (int i = 0; i < 48; ++i)
      for (int j = 0; j < 48; ++j) {
        const glm::vec2 u = glm::vec2(i + 0.5f, j + 0.5f) / 48.f * 2.4f - 1.2f;
        const bool inA = a.At(u), inB = b.At(turn * u);
        both += inA && inB;
        either += inA || inB;
      }
    best = std::max(best, either ? static_cast<float>(both) / static_cast<float>(either) : 0.f);
  }
  return best;
}

// A player tells the six marks apart by their outline alone: the stones turn
// on the helix and shrink with distance, so no mark may be another one at a
// different size or turn (a square and a diamond would be one mark).
TEST_F(RenderTest, TheSixMarksAreSixShapes) {
  TestWorld world;
  GameObject* eye = world.CreateObject("Eye");
  eye->SetPosition({0.f, 0.f, -10.f});
  eye->AddComponent<Camera>()->fieldOfView = 60.f;
  world.System<MarkSwitch>().on = true;
  const glm::vec3 spots[marks::kCount] = {{-1.6f, 3.6f, 0}, {1.6f, 3.6f, 0},   {-1.6f, 0.f, 0},
                                          {1.6f, 0.f, 0},   {-1.6f, -3.6f, 0}, {1.6f, -3.6f, 0}};
  for (int m = 0; m < marks::kCount; ++m) {
    GameObject* picture = world.CreateObject("Mark" + std::to_string(m + 1));
    picture->SetPosition(spots[m]);
    auto* sprite = picture->AddComponent<SpriteRenderer>();
    sprite->sprite = "ring";  // its outline lies well outside the mark
    sprite->size = glm::vec2(3.f);
    sprite->mark = m + 1;
  }
  const Picture p = Draw(world, "marks");
  const Camera& camera = *eye->GetComponent<Camera>();
  std::vector<Shape> shapes;
  for (const glm::vec3& spot : spots) {
    const glm::vec3 at = camera.WorldToScreenPoint(spot, glm::vec2(p.width, p.height));
    const glm::vec3 edge = camera.WorldToScreenPoint(spot + glm::vec3(1.05f, 0.f, 0.f), glm::vec2(p.width, p.height));
    const int r = static_cast<int>(edge.x - at.x);  // the mark's reach is 0.74 of it, the ring lies beyond 1.14
    ASSERT_GT(r, 20) << "the marks are drawn too small to compare";
    shapes.emplace_back(p, glm::ivec2(at) - r, glm::ivec2(at) + r);
    ASSERT_GT(shapes.back().inside.size(), 200u) << "mark " << shapes.size() << " is not drawn";
  }
  for (size_t a = 0; a < shapes.size(); ++a)
    for (size_t b = a + 1; b < shapes.size(); ++b)
      EXPECT_LT(BestOverlap(shapes[a], shapes[b]), 0.9f) << "marks " << a + 1 << " and " << b + 1 << " look alike";
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// The browser build draws with the same shaders in GLSL ES 3.00 on WebGL2: on
// an OpenGL ES 3.0 context they must build and draw what OpenGL 3.3 draws.
TEST(RenderDialects, OpenGlEsDrawsWhatOpenGlDraws) {
  std::vector<uint8_t> pictures[2];
  for (bool gles : {false, true}) {
    DesktopOptions options;
    options.offscreen = true;
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.gles = gles;
    std::string error;
    auto window = SdlWindow::Open(options, error);
    ASSERT_TRUE(window) << error;
    if (window->Gles() != gles) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    TestWorld world;
    BuildDesktopScene(world, 40, /*bonuses=*/true);
    // The marks' programs too: on the jewels and on a picture.
    world.System<MarkSwitch>().on = true;
    GameObject* aim = world.CreateObject("Aim", world.Find("Main Camera"));
    aim->SetLocalPosition({0.3f, -0.6f, 3.f});
    auto* sprite = aim->AddComponent<SpriteRenderer>();
    sprite->sprite = "aim";
    sprite->size = glm::vec2(0.5f);
    sprite->mark = marks::kStar;
    auto renderer = GlRenderer::Create(world, window->Gles());
    ASSERT_TRUE(renderer) << "the shaders do not build for " << (gles ? "GLSL ES" : "GLSL");
    const glm::ivec2 size = window->DrawableSize();
    world.System<UiSystem>().SetScreenSize(size.x, size.y);
    renderer->Draw(world, size.x, size.y);
    GlRenderer::ReadPixels(size.x, size.y, pictures[gles]);
    for (const std::string& line : world.GetLog().Recent())
      EXPECT_EQ(line.find("compile"), std::string::npos) << (gles ? "GLSL ES: " : "GLSL: ") << line;
    EXPECT_GT(renderer->Stats().markedInstances, 10) << (gles ? "GLSL ES" : "GLSL");
  }
  ASSERT_EQ(pictures[0].size(), pictures[1].size());
  size_t differing = 0;
  for (size_t i = 0; i < pictures[0].size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(pictures[0][i + c]) - int(pictures[1][i + c])) > 4) {
        ++differing;
        break;
      }
  EXPECT_LT(differing, pictures[0].size() / 4 / 1000) << "pixels that differ between the dialects";
}

}  // namespace
}  // namespace gs::test
