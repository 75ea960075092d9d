#pragma once
// The interface of the game scene on the portrait canvas of 1080 by 1920 units
// (origin at the centre, y up): the menu, game, pause, settings, finish and
// game-over screens, the levels screen, the touch surface, the progress bar, the coin panel and
// the tutorial's finger hints, each control bound to its handler. Widgets are
// named after MenuUIScript's fields; controls without a field are named
// resumeButton, menuButton, restartButton, closeSettingsButton and, for each
// settings switch, its row and its track (soundRow and soundSwitch,
// vibrateRow and vibrateSwitch, colorMarksRow and colorMarksSwitch), the
// levels screen's levelCell0, levelCell1, ... (each with its Number, Coin and
// Coins), levelsFirst, levelsPrev, levelsNext, levelsLast and
// closeLevelsButton. Layout and looks come from assets/tuning/interface.json,
// read before anything is built (interface_layout.h).
#include "platform/core/world.h"

namespace gs {

class MenuUIScript;
class TuningReader;
struct InterfaceLayout;

// Builds the canvas and its widgets and returns the interface controller. The
// tutorial's object is built after it, so its scene-start step runs after the
// interface's.
MenuUIScript* BuildInterface(World& world, const InterfaceLayout& layout);
// Read, then build (assets/tuning/interface.json, or the given file): throws
// TuningError naming the file and field of a wrong value.
MenuUIScript* BuildInterface(World& world);
MenuUIScript* BuildInterface(World& world, const TuningReader& tuning);

}  // namespace gs
