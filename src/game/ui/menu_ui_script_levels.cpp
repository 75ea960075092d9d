// MenuUIScript: the levels screen, opened from the menu like the settings.
// It shows a page of levels at a time, up to the level reached: that one
// marked, each earlier one with the coins it paid when won (level_coins.h).
// It opens on the page of the level reached; the arrows turn a page, or go to
// the first or the last. A player at level 100,000 thus reaches level 1 in
// one press, and no page ever holds more cells than the layout has.
//
// Choosing the level reached is the same as play. Choosing an earlier one
// replays it (LevelChoice): a new scene builds that level and plays it at
// once; its finish and the pause menu's MENU come back to the menu at the
// level reached, and TRY AGAIN or RESTART play it again.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/progress/level_choice.h"
#include "game/progress/level_coins.h"
#include "game/progress/stored_level.h"
#include "game/tween/lerp_functions.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace gs {

namespace {

constexpr glm::vec3 kUp(0.f, 2000.f, 0.f);  // the hidden offset of every screen
constexpr float kSlide = 0.5f;              // the screen opening and closing, as the settings do
constexpr float kLeave = 0.3f;              // a level chosen: the screen slides away, then the next scene
constexpr int kDigitsAtFullSize = 4;        // longer numbers shrink to keep within their cell
// The widths of DejaVu Sans Bold's figures and en dash, in ems: the range
// shrinks by them to stay within its rect, between the arrows.
constexpr float kFigureEm = 0.695f;
constexpr float kDashEm = 0.5f;

constexpr float kIdleArrowAlpha = 0.35f;  // the caption of an arrow with no page that way

// An arrow takes presses only where there is a page to go to; its caption
// fades with it (the face's own tint is faint on a translucent face).
void SetArrow(const ObjectRef& arrow, bool on) {
  if (!arrow) return;
  if (auto* button = arrow->GetComponent<Button>()) button->interactable = on;
  if (arrow->ChildCount() > 0)
    if (auto* caption = arrow->GetChild(0)->GetComponent<Text>()) caption->color.a = on ? 1.f : kIdleArrowAlpha;
}

int Digits(int64_t n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

void SetFontSize(GameObject* labelled, float size) {
  if (!labelled) return;
  if (auto* text = labelled->GetComponent<Text>()) text->fontSize = size;
  if (labelled->ChildCount() > 0)
    if (auto* shadow = labelled->GetChild(0)->GetComponent<Text>()) shadow->fontSize = size;
}

// A labelled widget's colours: the shadow underneath (the widget's own text)
// and the face on top (its first child's).
void SetColours(GameObject* labelled, glm::vec4 face, glm::vec4 shadow) {
  if (!labelled) return;
  if (auto* text = labelled->GetComponent<Text>()) text->color = shadow;
  if (labelled->ChildCount() > 0)
    if (auto* top = labelled->GetChild(0)->GetComponent<Text>()) top->color = face;
}

}  // namespace

void MenuUIScript::LevelsButtonClick() {
  if (inLevels || inSettings || gameStarted_ || leaving_ || !levelsPanel) return;
  inLevels = true;
  SetMenuInteractable(false);
  if (levelsOff_.Running()) StopCoroutine(levelsOff_);
  levelsOff_.Reset();
  levelsPanel->SetLocalPosition(levelsPanelPos + kUp);
  levelsPanel->SetActive(true);
  ShowLevelsPage(ReadStoredLevel(world().System<Prefs>()));
  Slide(levelsPanel, levelsPanelPos, kSlide);
  Slide(levelText, levelTextPos + kUp, kSlide);
  Slide(playButton, playButtonPos - kUp, kSlide);
  Slide(levelsButton, levelsButtonPos - kUp, kSlide);
}

void MenuUIScript::CloseLevelsClick() {
  if (!inLevels) return;
  HideLevels(kSlide);
  SetMenuInteractable(true);
  Slide(levelText, levelTextPos, kSlide);
  Slide(playButton, playButtonPos, kSlide);
  Slide(levelsButton, levelsButtonPos, kSlide);
}

// Off screen the panel is switched off too: its many widgets cost every
// frame's layout and touch walk nothing while it is away.
void MenuUIScript::HideLevels(float seconds) {
  inLevels = false;
  Slide(levelsPanel, levelsPanelPos + kUp, seconds);
  levelsOff_ = StartCoroutine(LerpFunctions::Deactivate(levelsPanel, seconds));
}

void MenuUIScript::ChooseLevelCell(int cell) {
  if (!inLevels || cell < 0 || cell >= LevelsPerPage()) return;
  World& w = world();
  const int64_t level = static_cast<int64_t>(levelsPageFirst) + cell;
  const int reached = ReadStoredLevel(w.System<Prefs>());
  if (level > reached) return;
  HideLevels(kLeave);
  if (level == reached) {
    SetMenuInteractable(true);
    StartGame();
    return;
  }
  leaving_ = true;
  w.System<LevelChoice>().ReplayNext(static_cast<int>(level));
  Invoke("LoadNextScene", kLeave);
}

void MenuUIScript::FirstLevelsPage() {
  if (inLevels) ShowLevelsPage(1);
}

void MenuUIScript::PrevLevelsPage() {
  if (inLevels) ShowLevelsPage(std::max(levelsPageFirst - LevelsPerPage(), 1));
}

void MenuUIScript::NextLevelsPage() {
  if (!inLevels) return;
  const int64_t next = static_cast<int64_t>(levelsPageFirst) + LevelsPerPage();
  ShowLevelsPage(static_cast<int>(std::min<int64_t>(next, ReadStoredLevel(world().System<Prefs>()))));
}

void MenuUIScript::LastLevelsPage() {
  if (inLevels) ShowLevelsPage(ReadStoredLevel(world().System<Prefs>()));
}

// Fills the cells with the page that holds `level` (kept within 1 and the
// level reached). Worked in 64 bits: the last page of the largest level
// reaches past the largest int.
void MenuUIScript::ShowLevelsPage(int level) {
  Prefs& prefs = world().System<Prefs>();
  const int reached = ReadStoredLevel(prefs);
  const int perPage = LevelsPerPage();
  const int at = std::clamp(level, 1, reached);
  levelsPageFirst = (at - 1) / perPage * perPage + 1;
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(levelsPageFirst) + perPage - 1, reached);
  for (size_t i = 0; i < levelCells.size(); ++i) {
    GameObject* cell = levelCells[i].get();
    if (!cell) continue;
    const int64_t n = static_cast<int64_t>(levelsPageFirst) + static_cast<int64_t>(i);
    cell->SetActive(n <= last);
    if (n > last || cell->ChildCount() < 3) continue;
    const bool isReached = n == reached;
    if (auto* face = cell->GetComponent<Image>()) face->color = isReached ? currentLevelFace : levelCellFace;
    SetColours(cell->GetChild(0), isReached ? currentLevelText : levelCellText,
               isReached ? currentLevelShadow : levelCellShadow);
    const std::string number = std::to_string(n);
    SetLabel(cell->GetChild(0), number);
    const int digits = Digits(n);
    SetFontSize(cell->GetChild(0),
                levelNumberFont * std::min(1.f, static_cast<float>(kDigitsAtFullSize) / static_cast<float>(digits)));
    const std::optional<int> paid = level_coins::Paid(prefs, static_cast<int>(n));
    cell->GetChild(1)->SetActive(paid.has_value());
    if (auto* count = cell->GetChild(2)->GetComponent<Text>()) {
      count->text = paid ? std::to_string(*paid) : "";
      count->color = isReached ? currentLevelText : levelCellText;
    }
  }
  SetLabel(levelsPageText, std::to_string(levelsPageFirst) + "\u2013" + std::to_string(last));
  if (const auto* rect = levelsPageText ? levelsPageText->GetComponent<RectTransform>() : nullptr) {
    const float ems = kFigureEm * static_cast<float>(Digits(levelsPageFirst) + Digits(last)) + kDashEm;
    SetFontSize(levelsPageText.get(), std::min(levelsPageFont, rect->sizeDelta.x / ems));
  }
  const bool earlier = levelsPageFirst > 1, later = last < reached;
  SetArrow(levelsFirst, earlier);
  SetArrow(levelsPrev, earlier);
  SetArrow(levelsNext, later);
  SetArrow(levelsLast, later);
}

}  // namespace gs
