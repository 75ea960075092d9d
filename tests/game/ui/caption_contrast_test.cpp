// Every button's caption reads against its face: at least 3:1 (WCAG 2's
// contrast for large text), whatever colours the layout file gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game_scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace gs::test {
namespace {

float Luminance(const glm::vec4& c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(const glm::vec4& a, const glm::vec4& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class CaptionContrastTest : public GameSceneFixture {};

TEST_F(CaptionContrastTest, EveryCaptionStandsOutFromItsFace) {
  Load();
  std::vector<Button*> buttons;
  for (GameObject* root : world.Roots()) root->GetComponentsInChildren(buttons, true);
  int captions = 0;
  for (const Button* button : buttons) {
    const GameObject& obj = button->gameObject();
    const auto* face = obj.GetComponent<Image>();
    if (!face || face->color.a < 1.f) continue;  // a see-through face takes the colour of what is behind it
    for (const GameObject* child : obj.Children())
      if (const auto* caption = child->GetComponent<Text>(); caption && !caption->text.empty()) {
        ++captions;
        EXPECT_GE(Contrast(caption->color, face->color), 3.f) << obj.name << ": \"" << caption->text << "\"";
      }
  }
  EXPECT_GE(captions, 6) << "the play, pause menu, settings, finish and game-over buttons";
}

}  // namespace
}  // namespace gs::test
