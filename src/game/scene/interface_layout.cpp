/*
 * Turns the interface tuning into one InterfaceLayout. ReadInterfaceLayout takes the colours and
 * fonts first, then runs the kWidgets table through ReadWidget to fill the map, then picks up the
 * few values that belong to no widget's common fields. The table is the link to the scene builder:
 * InterfaceLayout::Widget finds only the names listed there. An error throws part way through, so
 * a caller gets a whole layout or none.
 */
#include "game/scene/interface_layout.h"

#include <stdexcept>

#include "game/scene/tuning_files.h"
#include "game/scene/tuning_reader.h"

namespace gs {

namespace {

// Chooses which text a section must supply: kLabel reads "label", kTitle reads "title", and kNone
// leaves both strings empty. The builder must ask for the same one: gameOverTitle is fetched
// through Label, so it is kLabel, while pauseTitle is kNone because its text is the title of
// pauseMenu.
enum Caption { kNone, kLabel, kTitle };

struct WidgetKey {
  const char* name;
  Caption caption = kNone;
};

// Every section the builder lays a widget out from, in the order it builds
// them; a new widget's section is added here with it.
constexpr WidgetKey kWidgets[] = {
    {"playPanel"},
    {"levelText"},
    {"progressBar"},
    {"progressRect"},
    {"progressCap"},
    {"progressGlow"},
    {"settingButton"},
    {"icon"},
    {"pauseButton"},
    {"playButton", kLabel},
    {"levelsButton", kLabel},
    {"pauseMenu", kTitle},
    {"pauseTitle"},
    {"resumeButton", kLabel},
    {"menuButton", kLabel},
    {"restartButton", kLabel},
    {"settingPanel", kTitle},
    {"settingTitle"},
    {"soundRow", kLabel},
    {"vibrateRow", kLabel},
    {"colorMarksRow", kLabel},
    {"rowLabel"},
    {"rowSwitch"},
    {"switchText"},
    {"switchKnob"},
    {"closeSettingsButton", kLabel},
    {"levelsPanel", kTitle},
    {"levelsTitle"},
    {"levelCell"},
    {"levelCellNumber"},
    {"levelCellCoin"},
    {"levelCellCoins"},
    {"levelsFirst", kLabel},
    {"levelsPrev", kLabel},
    {"levelsPage"},
    {"levelsNext", kLabel},
    {"levelsLast", kLabel},
    {"closeLevelsButton", kLabel},
    {"finishPanel"},
    {"finishText"},
    {"finishButton", kLabel},
    {"gameOverPanel"},
    {"gameOverButton", kLabel},
    {"gameOverTitle", kLabel},
    {"moneyPanel"},
    {"coinIcon"},
    {"moneyText"},
    {"finger0", kLabel},
    {"hintText"},
    {"finger1", kLabel},
    {"finger1Track"},
    {"finger1Hand"},
    {"noticeLine"},
};

InterfaceStyle ReadStyle(const TuningReader& t) {
  InterfaceStyle s{};
  const TuningReader c = t.Section("colors");
  s.text = c.Color("text");
  s.buttonText = c.Color("buttonText");
  s.shadow = c.Color("shadow");
  s.playButton = c.Color("playButton");
  s.button = c.Color("button");
  s.dangerButton = c.Color("dangerButton");
  s.iconButton = c.Color("iconButton");
  s.panel = c.Color("panel");
  s.overlay = c.Color("overlay");
  s.progressBack = c.Color("progressBack");
  s.progressFill = c.Color("progressFill");
  s.switchTrack = c.Color("switchTrack");
  s.knob = c.Color("knob");
  s.coin = c.Color("coin");
  s.hint = c.Color("hint");
  s.settingRow = c.Color("settingRow");
  s.levelCell = c.Color("levelCell");
  const TuningReader f = t.Section("fontSizes");
  s.title = f.Float("title", 8.f, 400.f);
  s.label = f.Float("label", 8.f, 400.f);
  s.buttonFont = f.Float("button", 8.f, 400.f);
  s.small = f.Float("small", 8.f, 400.f);
  s.row = f.Float("row", 8.f, 400.f);
  // Sits at the top level of the file, outside both sections above. The builder negates it to
  // place the bright face over the dark copy, so (4, -4, 0) puts the face at (-4, 4, 0).
  s.shadowOffset = t.Vec3("shadowOffset");
  return s;
}

// Matches the exact spelling, so "center" or "Top" throws. The whole-file reader `t` and `key`
// serve only the error message.
Anchor ReadAnchor(const TuningReader& t, const TuningReader& sec, const std::string& key) {
  const std::string anchor = sec.String("anchor");
  if (anchor == "top") return Anchor::Top;
  if (anchor == "bottom") return Anchor::Bottom;
  if (anchor == "centre") return Anchor::Centre;
  throw TuningError(t.Source() + ": field \"" + key + ".anchor\" must be \"top\", \"bottom\" or \"centre\"");
}

WidgetLayout ReadWidget(const TuningReader& t, const WidgetKey& w) {
  const std::string key = w.name;
  const TuningReader sec = t.Section(key);
  WidgetLayout out;
  if (w.caption == kLabel) out.label = sec.String("label");
  if (w.caption == kTitle) out.title = sec.String("title");
  out.position = sec.Vec3("position");
  const std::vector<float> size = sec.Floats("size", 2);
  // Zero is accepted: 0 by 40 passes, -1 by 40 throws.
  if (size[0] < 0.f || size[1] < 0.f)
    throw TuningError(t.Source() + ": field \"" + key + ".size\" must not be negative");
  out.size = {size[0], size[1]};
  // Without the field the widget keeps Anchor::Inherit, which no spelling in the file can ask for.
  if (sec.Has("anchor")) out.anchor = ReadAnchor(t, sec, key);
  return out;
}

}  // namespace

// The reference points into the map, so it must not outlive the layout.
const WidgetLayout& InterfaceLayout::Widget(const std::string& key) const {
  const auto it = widgets.find(key);
  if (it == widgets.end()) throw std::logic_error("interface layout: no section \"" + key + "\" is read for a widget");
  return it->second;
}

InterfaceLayout ReadInterfaceLayout(const TuningReader& t) {
  InterfaceLayout l;
  l.style = ReadStyle(t);
  for (const WidgetKey& w : kWidgets) l.widgets[w.name] = ReadWidget(t, w);

  const TuningReader inPlay = t.Section("levelTextInPlay");
  l.levelTextPlayPos = inPlay.Vec3("position");
  l.levelTextPlayScale = inPlay.Float("scale", 0.2f, 1.f);

  // levelCell, like finger1 below, is read a second time here for fields that ReadWidget does not
  // know.
  const TuningReader grid = t.Section("levelCell");
  // The builder divides the cell index by the column count, so zero must never get through.
  l.levelColumns = grid.Int("columns", 1, 10);
  l.levelRows = grid.Int("rows", 1, 10);
  const std::vector<float> step = grid.Floats("step", 2);
  // Signs are free: y points up, so a negative second step sends later rows down. With 3 columns,
  // cell 4 lands one step across and one row on.
  l.levelStep = {step[0], step[1]};

  const TuningReader drag = t.Section("finger1");
  l.dragReach = drag.Float("reach", 0.f, 540.f);
  l.dragStroke = drag.Float("stroke", 0.05f, 5.f);
  l.dragRest = drag.Float("rest", 0.f, 5.f);
  return l;
}

InterfaceLayout LoadInterfaceLayout() { return ReadInterfaceLayout(TuningFiles::Get("interface.json")); }

}  // namespace gs
