#pragma once
// The interface's layout and looks from assets/tuning/interface.json, read
// and checked in one go before any widget exists: the colours and font sizes,
// and for each widget of the tree its place (position, size, the screen edge
// it keeps to) with its caption where it has one. The builder
// (interface_scene.h) only looks the values up, so a wrong file is found
// without building anything.
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "platform/ui/widgets.h"

namespace gs {

class TuningReader;

struct InterfaceStyle {
  glm::vec4 text, buttonText, shadow, playButton, button, dangerButton, iconButton, panel, overlay, progressBack,
      progressFill, switchTrack, knob, coin, hint, settingRow, levelCell;
  float title, label, buttonFont, small, row;
  glm::vec3 shadowOffset;
};

// One widget's section of the file.
struct WidgetLayout {
  glm::vec3 position{0.f};
  glm::vec2 size{0.f};
  Anchor anchor = Anchor::Inherit;
  std::string label, title;  // empty where the widget has none
};

struct InterfaceLayout {
  InterfaceStyle style{};
  std::unordered_map<std::string, WidgetLayout> widgets;  // by section name
  glm::vec3 levelTextPlayPos{0.f};                        // the level label during play
  float levelTextPlayScale = 1.f;
  int levelColumns = 1, levelRows = 1;  // the levels screen's grid of cells
  glm::vec2 levelStep{0.f};
  float dragReach = 0.f, dragStroke = 1.f, dragRest = 0.f;  // the tutorial's drag hint

  // The section `key`; one the reader does not know is a programming error
  // (std::logic_error), met by the first build of the scene.
  const WidgetLayout& Widget(const std::string& key) const;
};

// Throws TuningError naming the file and the field of a wrong or missing value.
InterfaceLayout ReadInterfaceLayout(const TuningReader& tuning);
InterfaceLayout LoadInterfaceLayout();  // assets/tuning/interface.json

}  // namespace gs
