// The interface's widget tree, as an editor would have laid it out. Drawing and
// touch order follow the tree: the touch surface comes first, so every button
// and panel above it takes its presses before the surface does; decorations
// (labels, icons, hints) let presses through.
//
// Each widget's "anchor" in the file says which edge of the screen's safe area
// it keeps to on screens of other shapes (Anchor in platform/ui/widgets.h):
// the top bar ("top"); the buttons below the launcher and the tutorial's
// hints at it ("bottom"), which stay with the 3D picture as it keeps to the
// bottom too; panels and titles (the default, or "centre" under a widget
// anchored elsewhere). A new screen's widgets need only their anchor;
// positions stay those of the 1080 x 1920 layout, and touch targets are at
// least 48 dp by themselves.
//
// The levels screen is a panel like the settings: a page of level cells laid
// out in a grid from the layout file (the first cell's place, the columns,
// the rows and the step between cells), with arrows to turn the pages.
//
// Panels that cover the screen (the finish and game-over backgrounds, the touch
// surface) stretch over the canvas; the finish title and button are children of
// the finish background, the game-over button of the game-over background, so
// switching a background off hides its screen whole.
#include "game/scene/interface_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/controller_script.h"
#include "game/scene/interface_layout.h"
#include "game/ui/education_script.h"
#include "game/ui/menu_ui_script.h"
#include "game/ui/notice_line_script.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_presets.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_surface.h"
#include "platform/ui/widgets.h"

namespace gs {

namespace {

// WCAG 2's contrast between two opaque colours (relative luminance of sRGB).
float Contrast(const glm::vec4& a, const glm::vec4& b) {
  auto luminance = [](const glm::vec4& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Captions are large text: 3:1 against their face at least.
constexpr float kCaptionContrast = 3.f;

// The click every button makes, made once for all scenes (sound_bank.h).
AudioClipRef ButtonSound(World& world) {
  return world.System<SoundBank>().Get("button", [](std::string name) { return sound_presets::Tap(std::move(name)); });
}

// A button's press: the click first (a handler may load another scene at
// once), then the button's own handler.
std::function<void()> Clicking(ObjectRef ui, std::function<void()> handler) {
  return [ui, handler = std::move(handler)] {
    if (ui)
      if (auto* menu = ui->GetComponent<MenuUIScript>()) menu->PlayButtonSound();
    if (handler) handler();
  };
}

class InterfaceBuilder {
 public:
  InterfaceBuilder(World& world, const InterfaceLayout& layout) : world_(world), l_(layout), s_(layout.style) {}

  // The object that will carry the interface controller: every button's
  // press reaches it for the click.
  void SetController(ObjectRef ui) { ui_ = ui; }

  // A widget laid out from its section of the layout (named `key`, by
  // default the widget's own name).
  GameObject* Widget(GameObject* parent, const std::string& name, std::string key = {}) {
    const WidgetLayout& place = l_.Widget(key.empty() ? name : key);
    GameObject* obj = world_.CreateObject(name, parent);
    obj->SetLocalPosition(place.position);
    auto* rect = obj->AddComponent<RectTransform>();
    rect->sizeDelta = place.size;
    rect->anchor = place.anchor;
    return obj;
  }

  const std::string& Label(const std::string& key) const { return l_.Widget(key).label; }
  const std::string& Title(const std::string& key) const { return l_.Widget(key).title; }

  static Image* AddImage(GameObject* obj, const std::string& sprite, glm::vec4 color, bool takesPresses) {
    auto* image = obj->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = takesPresses;
    return image;
  }

  static void Stretch(GameObject* obj) {
    auto* rect = obj->GetComponent<RectTransform>();
    rect->stretch = true;
    rect->sizeDelta = {0.f, 0.f};
  }

  // A labelled widget: its own Text and, as its first child, a second Text
  // that always repeats it. Children are drawn after their parent, so the
  // parent's copy is the dark one underneath and the child, moved back by the
  // shadow offset, is the face on top.
  Text* AddLabel(GameObject* obj, const std::string& text, float fontSize) {
    auto* label = obj->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = s_.shadow;
    GameObject* face = world_.CreateObject(obj->name + "Shadow", obj);
    face->SetLocalPosition(-s_.shadowOffset);
    face->AddComponent<RectTransform>()->sizeDelta = obj->GetComponent<RectTransform>()->sizeDelta;
    auto* faceText = face->AddComponent<Text>();
    faceText->text = text;
    faceText->fontSize = fontSize;
    faceText->color = s_.text;
    return label;
  }

  // Sets the alignment of a labelled widget's two texts.
  static void Align(GameObject* obj, TextAnchor anchor) {
    obj->GetComponent<Text>()->alignment = anchor;
    obj->GetChild(0)->GetComponent<Text>()->alignment = anchor;
  }

  // A button with a rounded face and a centred caption (a child, so the
  // button's own object carries only the face). The caption is in the text
  // colour, or in the dark button text colour on a face too light for it
  // (CaptionOn).
  GameObject* MakeButton(GameObject* parent, const std::string& name, glm::vec4 face, const std::string& caption,
                         std::function<void()> onClick, const std::string& key = {}) {
    GameObject* obj = Widget(parent, name, key);
    AddImage(obj, "button", face, true);
    obj->AddComponent<Button>()->onClick = Clicking(ui_, std::move(onClick));
    if (!caption.empty()) {
      GameObject* text = world_.CreateObject(name + "Label", obj);
      text->AddComponent<RectTransform>()->sizeDelta = obj->GetComponent<RectTransform>()->sizeDelta;
      auto* label = text->AddComponent<Text>();
      label->text = caption;
      label->fontSize = s_.buttonFont;
      label->color = CaptionOn(face);
    }
    return obj;
  }

  // The text colour, or the dark button text colour on a face too light for it.
  glm::vec4 CaptionOn(glm::vec4 face) const {
    return Contrast(s_.text, face) >= kCaptionContrast ? s_.text : s_.buttonText;
  }

  const InterfaceStyle& style() const { return s_; }

 private:
  World& world_;
  const InterfaceLayout& l_;
  const InterfaceStyle& s_;
  ObjectRef ui_;
};

// A handler that reaches the interface controller on `ui` when pressed, and
// does nothing once that object is gone.
std::function<void()> Call(ObjectRef ui, void (MenuUIScript::*method)()) {
  return [ui, method] {
    if (!ui) return;
    if (auto* menu = ui->GetComponent<MenuUIScript>()) (menu->*method)();
  };
}

// A level cell's press: it reaches the interface controller with the cell's
// place on the page.
std::function<void()> CallCell(ObjectRef ui, int cell) {
  return [ui, cell] {
    if (!ui) return;
    if (auto* menu = ui->GetComponent<MenuUIScript>()) menu->ChooseLevelCell(cell);
  };
}

std::function<void()> CallController(void (ControllerScript::*method)()) {
  return [method] {
    if (ControllerScript::Instance) (ControllerScript::Instance->*method)();
  };
}

}  // namespace

MenuUIScript* BuildInterface(World& world) { return BuildInterface(world, LoadInterfaceLayout()); }

MenuUIScript* BuildInterface(World& world, const TuningReader& tuning) {
  return BuildInterface(world, ReadInterfaceLayout(tuning));
}

MenuUIScript* BuildInterface(World& world, const InterfaceLayout& layout) {
  InterfaceBuilder b(world, layout);
  const InterfaceStyle& s = b.style();

  GameObject* root = world.CreateObject("Interface");
  root->AddComponent<Canvas>();
  root->AddComponent<AudioSource>();
  const ObjectRef ui = root;
  b.SetController(ui);
  MenuUIScript fields;
  fields.buttonSound = ButtonSound(world);

  // The game's touch surface, under everything else.
  GameObject* playPanel = b.Widget(root, "playPanel");
  InterfaceBuilder::Stretch(playPanel);
  auto* surface = playPanel->AddComponent<TouchSurface>();
  surface->onPress = Call(ui, &MenuUIScript::ClickDown);
  surface->onRelease = Call(ui, &MenuUIScript::ClickUp);
  fields.playPanel = playPanel;

  // Level label with its shadow.
  GameObject* levelText = b.Widget(root, "levelText");
  b.AddLabel(levelText, "Level 1", s.title);
  fields.levelText = levelText;
  fields.leveltTextShadow = levelText->GetChild(0);
  fields.levelTextPlayPos = layout.levelTextPlayPos;
  fields.levelTextPlayScale = layout.levelTextPlayScale;

  // Progress bar: a track and the fill (left-anchored, its width is the
  // progress) with a round cap and a soft glow at its start.
  GameObject* progressBar = b.Widget(root, "progressBar");
  InterfaceBuilder::AddImage(progressBar, "pill", s.progressBack, false);
  GameObject* progressRect = b.Widget(progressBar, "progressRect");
  progressRect->GetComponent<RectTransform>()->pivot = {0.f, 0.5f};
  InterfaceBuilder::AddImage(progressRect, "pill", s.progressFill, false);
  InterfaceBuilder::AddImage(b.Widget(progressRect, "progressCap"), "circle", s.progressFill, false);
  InterfaceBuilder::AddImage(b.Widget(progressRect, "progressGlow"), "glow", s.progressFill, false);
  fields.progressBar = progressBar;
  fields.progressRect = progressRect;

  // Menu and game buttons.
  GameObject* settingButton =
      b.MakeButton(root, "settingButton", s.iconButton, "", Call(ui, &MenuUIScript::SettingButtonClick));
  InterfaceBuilder::AddImage(b.Widget(settingButton, "settingIcon", "icon"), "gear", s.text, false);
  fields.settingButton = settingButton;
  GameObject* pauseButton =
      b.MakeButton(root, "pauseButton", s.iconButton, "", CallController(&ControllerScript::PauseMode));
  InterfaceBuilder::AddImage(b.Widget(pauseButton, "pauseIcon", "icon"), "pause", s.text, false);
  fields.pauseButton = pauseButton;
  fields.playButton =
      b.MakeButton(root, "playButton", s.playButton, b.Label("playButton"), Call(ui, &MenuUIScript::StartGame));
  fields.levelsButton =
      b.MakeButton(root, "levelsButton", s.button, b.Label("levelsButton"), Call(ui, &MenuUIScript::LevelsButtonClick));

  // Pause menu.
  GameObject* pauseMenu = b.Widget(root, "pauseMenu");
  InterfaceBuilder::AddImage(pauseMenu, "rounded", s.panel, true);
  b.AddLabel(b.Widget(pauseMenu, "pauseTitle"), b.Title("pauseMenu"), s.title);
  b.MakeButton(pauseMenu, "resumeButton", s.playButton, b.Label("resumeButton"),
               CallController(&ControllerScript::UnpauseMode));
  b.MakeButton(pauseMenu, "menuButton", s.button, b.Label("menuButton"), Call(ui, &MenuUIScript::GoToMenu));
  b.MakeButton(pauseMenu, "restartButton", s.button, b.Label("restartButton"), Call(ui, &MenuUIScript::Restart));
  fields.pauseMenu = pauseMenu;

  // Settings screen: a row for each switch, the whole row a button (so a tap
  // on its label toggles it too), with the label at its left and the switch
  // at its right: a track with a knob and an ON/OFF word, a button of its own
  // above the row's.
  GameObject* settingPanel = b.Widget(root, "settingPanel");
  InterfaceBuilder::AddImage(settingPanel, "rounded", s.panel, true);
  b.AddLabel(b.Widget(settingPanel, "settingTitle"), b.Title("settingPanel"), s.title);
  struct SwitchParts {
    ObjectRef knob, text;
  };
  auto makeSwitch = [&](const std::string& key, void (MenuUIScript::*handler)()) {
    GameObject* row = b.MakeButton(settingPanel, key + "Row", s.settingRow, "", Call(ui, handler));
    row->GetComponent<Image>()->sprite = "rounded";
    GameObject* rowLabel = b.Widget(row, key + "Label", "rowLabel");
    b.AddLabel(rowLabel, b.Label(key + "Row"), s.row);
    InterfaceBuilder::Align(rowLabel, TextAnchor::MiddleLeft);
    GameObject* track = b.MakeButton(row, key + "Switch", s.switchTrack, "", Call(ui, handler), "rowSwitch");
    track->GetComponent<Image>()->sprite = "pill";
    GameObject* text = b.Widget(track, key + "Text", "switchText");
    auto* word = text->AddComponent<Text>();
    word->text = "ON";
    word->alignment = TextAnchor::MiddleLeft;
    word->fontSize = s.small;
    word->color = s.text;
    GameObject* knob = b.Widget(track, key + "Circle", "switchKnob");
    InterfaceBuilder::AddImage(knob, "circle", s.knob, false);
    return SwitchParts{knob, text};
  };
  const SwitchParts sound = makeSwitch("sound", &MenuUIScript::ChangeSoundClick);
  const SwitchParts vibrate = makeSwitch("vibrate", &MenuUIScript::ChangeVibrateClick);
  const SwitchParts colorMarks = makeSwitch("colorMarks", &MenuUIScript::ChangeColorMarksClick);
  b.MakeButton(settingPanel, "closeSettingsButton", s.button, b.Label("closeSettingsButton"),
               Call(ui, &MenuUIScript::CloseSettingsClick));
  fields.settingPanel = settingPanel;
  fields.soundCircle = sound.knob;
  fields.soundText = sound.text;
  fields.vibrateCircle = vibrate.knob;
  fields.vibrateText = vibrate.text;
  fields.colorMarksCircle = colorMarks.knob;
  fields.colorMarksText = colorMarks.text;

  // Levels screen: a page of level cells (each a button with its number and,
  // for a level won, the coins it paid), the page's arrows and its range.
  GameObject* levelsPanel = b.Widget(root, "levelsPanel");
  InterfaceBuilder::AddImage(levelsPanel, "rounded", s.panel, true);
  b.AddLabel(b.Widget(levelsPanel, "levelsTitle"), b.Title("levelsPanel"), s.title);
  const int columns = layout.levelColumns;
  const int rows = layout.levelRows;
  const glm::vec2 step = layout.levelStep;
  for (int i = 0; i < columns * rows; ++i) {
    const std::string name = "levelCell" + std::to_string(i);
    GameObject* cell = b.MakeButton(levelsPanel, name, s.levelCell, "", CallCell(ui, i), "levelCell");
    cell->SetLocalPosition(cell->LocalPosition() + glm::vec3(step[0] * static_cast<float>(i % columns),
                                                             step[1] * static_cast<float>(i / columns), 0.f));
    GameObject* number = b.Widget(cell, name + "Number", "levelCellNumber");
    b.AddLabel(number, std::to_string(i + 1), s.small);
    InterfaceBuilder::AddImage(b.Widget(cell, name + "Coin", "levelCellCoin"), "coin", s.coin, false);
    GameObject* coins = b.Widget(cell, name + "Coins", "levelCellCoins");
    auto* count = coins->AddComponent<Text>();
    count->fontSize = s.small * 0.75f;
    count->color = s.text;
    count->alignment = TextAnchor::MiddleLeft;
    fields.levelCells.push_back(cell);
  }
  fields.levelCellFace = s.levelCell;
  fields.currentLevelFace = s.playButton;
  fields.levelCellText = s.text;
  fields.levelCellShadow = s.shadow;
  fields.currentLevelText = b.CaptionOn(s.playButton);
  fields.currentLevelShadow = fields.currentLevelText == s.text ? s.shadow : glm::vec4(0.f);
  fields.levelNumberFont = s.small;
  fields.levelsPageFont = s.small;
  fields.levelsFirst = b.MakeButton(levelsPanel, "levelsFirst", s.iconButton, b.Label("levelsFirst"),
                                    Call(ui, &MenuUIScript::FirstLevelsPage));
  fields.levelsPrev = b.MakeButton(levelsPanel, "levelsPrev", s.iconButton, b.Label("levelsPrev"),
                                   Call(ui, &MenuUIScript::PrevLevelsPage));
  GameObject* page = b.Widget(levelsPanel, "levelsPage");
  b.AddLabel(page, "1", s.small);
  fields.levelsPageText = page;
  fields.levelsNext = b.MakeButton(levelsPanel, "levelsNext", s.iconButton, b.Label("levelsNext"),
                                   Call(ui, &MenuUIScript::NextLevelsPage));
  fields.levelsLast = b.MakeButton(levelsPanel, "levelsLast", s.iconButton, b.Label("levelsLast"),
                                   Call(ui, &MenuUIScript::LastLevelsPage));
  b.MakeButton(levelsPanel, "closeLevelsButton", s.button, b.Label("closeLevelsButton"),
               Call(ui, &MenuUIScript::CloseLevelsClick));
  fields.levelsPanel = levelsPanel;

  // Finish screen.
  GameObject* finishPanel = b.Widget(root, "finishPanel");
  InterfaceBuilder::Stretch(finishPanel);
  InterfaceBuilder::AddImage(finishPanel, "", s.overlay, true);
  GameObject* finishText = b.Widget(finishPanel, "finishText");
  b.AddLabel(finishText, "LEVEL 1 COMPLETE", s.title);
  fields.finishPanel = finishPanel;
  fields.finishText = finishText;
  fields.finishButton = b.MakeButton(finishPanel, "finishButton", s.playButton, b.Label("finishButton"),
                                     Call(ui, &MenuUIScript::ContinueButton));

  // Game-over screen; its title rides on the button.
  GameObject* gameOverPanel = b.Widget(root, "gameOverPanel");
  InterfaceBuilder::Stretch(gameOverPanel);
  InterfaceBuilder::AddImage(gameOverPanel, "", s.overlay, true);
  GameObject* gameOverButton = b.MakeButton(gameOverPanel, "gameOverButton", s.dangerButton, b.Label("gameOverButton"),
                                            Call(ui, &MenuUIScript::GameOverButton));
  b.AddLabel(b.Widget(gameOverButton, "gameOverTitle"), b.Label("gameOverTitle"), s.title);
  fields.gameOverPanel = gameOverPanel;
  fields.gameOverButton = gameOverButton;

  // Coin panel, after the end screens: their dimming overlays lie under it, so
  // the coin just earned shows bright on the finish screen.
  GameObject* moneyPanel = b.Widget(root, "moneyPanel");
  InterfaceBuilder::AddImage(moneyPanel, "pill", s.iconButton, false);
  InterfaceBuilder::AddImage(b.Widget(moneyPanel, "coinIcon"), "coin", s.coin, false);
  GameObject* moneyText = b.Widget(moneyPanel, "moneyText");
  b.AddLabel(moneyText, "0", s.label);
  InterfaceBuilder::Align(moneyText, TextAnchor::MiddleLeft);
  fields.moneyPanel = moneyPanel;
  fields.moneyText = moneyText;

  // The tutorial's hints, off until their lesson: a still fingertip for the
  // tap, and for the drag a fingertip that slides along a faint track,
  // sideways and back (EducationScript moves it).
  EducationScript tutorial;
  GameObject* finger0 = b.Widget(root, "finger0");
  InterfaceBuilder::AddImage(finger0, "finger", s.hint, false);
  b.AddLabel(b.Widget(finger0, "finger0Text", "hintText"), b.Label("finger0"), s.small);
  GameObject* finger1 = b.Widget(root, "finger1");
  const glm::vec4 track(glm::vec3(s.hint), s.hint.a * 0.35f);
  InterfaceBuilder::AddImage(b.Widget(finger1, "finger1Track"), "pill", track, false);
  GameObject* hand = b.Widget(finger1, "finger1Hand");
  InterfaceBuilder::AddImage(hand, "finger", s.hint, false);
  b.AddLabel(b.Widget(finger1, "finger1Text", "hintText"), b.Label("finger1"), s.small);
  tutorial.dragHand = hand;
  tutorial.dragReach = layout.dragReach;
  tutorial.dragStroke = layout.dragStroke;
  tutorial.dragRest = layout.dragRest;
  for (GameObject* finger : {finger0, finger1}) {
    finger->SetActive(false);
    tutorial.fingers.push_back(finger);
  }

  // The notice line, last: it shows over every screen (ui/notice_line_script.h).
  GameObject* noticeLine = b.Widget(root, "noticeLine");
  auto* notice = noticeLine->AddComponent<Text>();
  notice->fontSize = s.small * 0.75f;
  notice->color = s.text;
  notice->alignment = TextAnchor::LowerCenter;
  noticeLine->AddComponent<NoticeLineScript>();

  MenuUIScript* menu = root->AddComponent<MenuUIScript>(fields);
  // Created after the interface, so its scene-start step runs after the
  // interface's and overrides the menu when the tutorial is due.
  world.CreateObject("Education")->AddComponent<EducationScript>(tutorial);
  return menu;
}

}  // namespace gs
