// How the interface is cut into draws: runs of one shape, drawn out of
// painting order only where no two quads of different runs overlap, and a
// one-texel gradient painted as vertex colours that match its filtering.
#include "platform/render/gl/ui_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/picture_shape.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/test_world.h"

namespace gs {
namespace {

class UiPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.System<UiSystem>().SetScreenSize(1080, 1920);  // one pixel per canvas unit
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A widget with a picture at a canvas position (centred canvas units).
  GameObject* Picture(const char* sprite, glm::vec2 at, glm::vec2 size = {100, 100}) {
    GameObject* w = world.CreateObject(sprite, canvas);
    w->SetLocalPosition(glm::vec3(at, 0.f));
    w->AddComponent<RectTransform>()->sizeDelta = size;
    auto* image = w->AddComponent<Image>();
    image->sprite = sprite;
    image->color = glm::vec4(1.f, 1.f, 1.f, 0.8f);
    return w;
  }
  // The shapes of the runs, in drawing order.
  std::vector<int> Runs() {
    painter.Paint(world, world.System<UiSystem>(), false);
    std::vector<int> shapes;
    for (const UiRun& r : painter.Runs()) shapes.push_back(r.shape);
    return shapes;
  }

  test::TestWorld world;
  GameObject* canvas = nullptr;
  FontAtlas font;  // empty: these screens have no text
  UiPainter painter{font};
};

using shapes::kCircle;
using shapes::kPill;
using shapes::kRing;

TEST_F(UiPainterTest, PicturesThatDoNotOverlapShareARunPerShape) {
  // Circle, pill, circle, pill side by side: two draws, not four.
  Picture("circle", {-400, 0});
  Picture("pill", {-200, 0});
  Picture("circle", {0, 0});
  Picture("pill", {200, 0});
  EXPECT_EQ(Runs(), (std::vector<int>{kCircle, kPill}));
  EXPECT_EQ(painter.Runs()[0].quadCount, 2);
}

TEST_F(UiPainterTest, OverlappingPicturesOfOtherShapesKeepTheirPaintingOrder) {
  // A ring over a circle, then another circle over the ring: each must come
  // out on top of what it covers, so none of them can share a draw.
  Picture("circle", {0, 0});
  Picture("ring", {30, 0});
  Picture("circle", {60, 0});
  EXPECT_EQ(Runs(), (std::vector<int>{kCircle, kRing, kCircle}));
  // Apart from them, a pill and a ring join the draws of their layers.
  Picture("pill", {400, 0});
  Picture("ring", {-400, 0});
  EXPECT_EQ(Runs(), (std::vector<int>{kCircle, kPill, kRing, kCircle}));
  EXPECT_EQ(painter.Runs()[2].quadCount, 2);
}

TEST_F(UiPainterTest, PicturesOffTheScreenAreLeftOut) {
  Picture("circle", {0, 0});
  Picture("pill", {2000, 0});  // slid away to the right
  EXPECT_EQ(Runs(), (std::vector<int>{kCircle}));
  EXPECT_EQ(painter.QuadCount(), 1);
}

struct StripCase {
  const char* name;
  int width, height;
  bool bilinear;
  int bands;
};

class UiStripTest : public UiPainterTest, public ::testing::WithParamInterface<StripCase> {};

// A one-texel-wide gradient (the level's background) is painted as solid
// bands whose vertex colours are what the texture would show there.
TEST_P(UiStripTest, AGradientTextureIsPaintedAsBandsOfItsColours) {
  const StripCase& c = GetParam();
  auto texture = std::make_shared<Texture>();
  texture->width = c.width;
  texture->height = c.height;
  texture->bilinear = c.bilinear;
  texture->pixels = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}};
  texture->pixels.resize(static_cast<size_t>(c.width * c.height));
  GameObject* background = world.CreateObject("Background", canvas);
  background->AddComponent<RectTransform>()->stretch = true;
  background->AddComponent<RawImage>()->texture = texture;

  painter.Paint(world, world.System<UiSystem>(), false);
  ASSERT_EQ(painter.Runs().size(), 1u);
  EXPECT_EQ(painter.Runs()[0].shape, shapes::kSolid);
  EXPECT_TRUE(painter.Runs()[0].opaque);
  ASSERT_EQ(painter.QuadCount(), c.bands);
  const glm::vec2 lo(-540, -960), size(1080, 1920);
  const bool alongY = c.width == 1;
  for (const UiVertex& v : painter.Vertices()) {
    const glm::vec2 uv = (v.position - lo) / size;
    const glm::vec4 want = texture->Sample(alongY ? glm::vec2(0.5f, uv.y) : glm::vec2(uv.x, 0.5f));
    if (!c.bilinear) continue;  // nearest: a band edge is where the colour jumps
    EXPECT_NEAR(glm::length(v.color - want), 0.f, 0.01f) << uv.x << ", " << uv.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Textures, UiStripTest,
                         ::testing::Values(
                             // Two texels: flat below the first centre, a ramp, flat above the last.
                             StripCase{"tallBilinear", 1, 2, true, 3}, StripCase{"wideBilinear", 3, 1, true, 4},
                             StripCase{"tallNearest", 1, 3, false, 3}, StripCase{"oneTexel", 1, 1, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only an opaque gradient over the whole screen spares the renderer its
// colour clear: one see-through texel, a faded image or a screen's worth
// less than the whole, and the clear colour would show.
TEST_F(UiPainterTest, AnOpaqueGradientOverTheWholeScreenCoversIt) {
  struct Case {
    const char* name;
    bool stretch;
    uint8_t texelAlpha;
    float imageAlpha;
    bool covers;
  };
  for (const Case& c :
       {Case{"opaque, whole screen", true, 255, 1.f, true}, Case{"part of the screen", false, 255, 1.f, false},
        Case{"a see-through texel", true, 128, 1.f, false}, Case{"a faded image", true, 255, 0.5f, false}}) {
    test::TestWorld w;
    w.System<UiSystem>().SetScreenSize(1080, 1920);
    GameObject* root = w.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto texture = std::make_shared<Texture>();
    texture->width = 1;
    texture->height = 2;
    texture->pixels = {{200, 40, 40, 255}, {40, 40, 200, c.texelAlpha}};
    GameObject* background = w.CreateObject("Background", root);
    auto* rect = background->AddComponent<RectTransform>();
    rect->stretch = c.stretch;
    rect->sizeDelta = {1080, 1000};
    auto* image = background->AddComponent<RawImage>();
    image->texture = texture;
    image->color.a = c.imageAlpha;
    painter.Paint(w, w.System<UiSystem>(), false);
    EXPECT_EQ(painter.CoversScreen(), c.covers) << c.name;
  }
  painter.Paint(world, world.System<UiSystem>(), false);
  EXPECT_FALSE(painter.CoversScreen()) << "an empty canvas";
}

TEST_F(UiPainterTest, ATextureOfTwoByTwoStaysATexture) {
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 2;
  texture->pixels.assign(4, glm::u8vec4(255));
  GameObject* w = world.CreateObject("Photo", canvas);
  w->AddComponent<RectTransform>()->sizeDelta = {200, 200};
  w->AddComponent<RawImage>()->texture = texture;
  painter.Paint(world, world.System<UiSystem>(), false);
  ASSERT_EQ(painter.Runs().size(), 1u);
  EXPECT_EQ(painter.Runs()[0].shape, shapes::kTexture);
  EXPECT_EQ(painter.Runs()[0].texture, texture);
  EXPECT_FALSE(painter.Runs()[0].opaque);
}

}  // namespace
}  // namespace gs
