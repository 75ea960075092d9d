#pragma once
// The game scene: what an editor would have authored. Registers the meshes
// and looks it draws with (scene_looks.h), then builds the level's
// templates (column, jewels, throwables, bonuses, ring, destroyer, chest, key),
// the palettes, the sounds, the level parent with its column rotation, the
// background particles, the player figure, the controller and the builder with
// their fields wired, the camera rig and the interface. Tuning values come from
// the files in assets/tuning/, all read first (scene_tuning.h); a wrong value
// throws TuningError naming file and field.
#include "platform/core/world.h"

namespace gs {

void BuildGameScene(World& world);

}  // namespace gs
