#pragma once
// Colour marks: while "ColorMarks" is 1 every jewel shows its colour's
// engraved mark (kColourMarks in scene/level_templates.h), on the helix, at
// the launcher and on the colour pointer. The marks ride on the jewels'
// renderers all the time; this component only tells the renderer whether to
// draw them (MarkSwitch), reading the stored switch anew every frame, so a
// change in the settings shows from the next frame on. Off by default.
#include "platform/core/behaviour.h"

namespace gs {

class GameObject;
class MarkSwitch;
class Prefs;

class ColourMarksScript : public Component<ColourMarksScript> {
 public:
  void Start() override;
  void Update() override;

  // The mark a queued ball shows: its active colour model's, 0 for a ball
  // without one (a fireball, a transparent ball).
  static int MarkOf(const GameObject& ball);

 private:
  void Refresh();

  Prefs* prefs_ = nullptr;
  MarkSwitch* switch_ = nullptr;
};

}  // namespace gs
