// Every button's caption reads against its face: at least 3:1 (WCAG 2's
// contrast for large text), whatever colours the layout file gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/game_scene_fixture.h"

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

// The levels screen marks the level reached with the play button's face: its
// number and coin count read on it as a caption does, and an earlier level's
// cell keeps the light text of its see-through face.
TEST_F(CaptionContrastTest, TheLevelReachedReadsOnItsMark) {
  Load({{"Level", 3}, {"Education", 1}});
  StepSeconds(1.f);
  Press("levelsButton");
  StepSeconds(0.6f);
  const auto texts = [&](int cell) {
    const std::string name = "levelCell" + std::to_string(cell);
    return std::vector<const Text*>{widget(name + "NumberShadow").GetComponent<Text>(),
                                    widget(name + "Coins").GetComponent<Text>()};
  };
  const glm::vec4 mark = widget("levelCell2").GetComponent<Image>()->color;
  ASSERT_EQ(mark.a, 1.f);
  for (const Text* text : texts(2)) EXPECT_GE(Contrast(text->color, mark), 3.f) << "\"" << text->text << "\"";
  EXPECT_EQ(widget("levelCell2Number").GetComponent<Text>()->color.a, 0.f) << "a dark caption casts no shadow";
  for (const Text* text : texts(0)) EXPECT_EQ(text->color, glm::vec4(1.f)) << "\"" << text->text << "\"";
}

}  // namespace
}  // namespace gs::test
