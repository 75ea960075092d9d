/*
 * Turns the tuning file into a plain struct, top-level fields first and then one nested reader per
 * section. Numbers are read with their allowed range, so code that uses the struct can rely on
 * those limits.
 */
#include "game/scene/level_tuning.h"

#include "game/scene/tuning_files.h"

namespace gs {

LevelTuning ReadLevelTuning(const TuningReader& t) {
  // Every field is overwritten below, so the defaults in the struct never show up in a loaded
  // result.
  LevelTuning v;
  v.testMode = t.Bool("testMode");
  v.minDistanceBwBonuses = t.Int("minDistanceBwBonuses", 0, 1000);
  v.columnTurnSpeed = t.Float("columnTurnSpeed", -360.f, 360.f);
  // Six colours: the most any level plays with.
  v.jewelsColor = t.Colors("jewelsColor", 6);
  v.columnsColor = t.Colors("columnsColor", 1);

  const TuningReader jewel = t.Section("jewel");
  // Used for both kinds of jewel; the combo glow is twice this size.
  v.jewelMeshScale = jewel.Float("meshScale", 0.01f, 1.f);
  v.jewelVolumeRadius = jewel.Float("volumeRadius", 0.01f, 0.5f);
  v.jewelVolumeHeight = jewel.Float("volumeHeight", 0.f, 1.f);
  v.idleSwayDegrees = jewel.Float("idleSwayDegrees", 0.f, 90.f);
  v.idleSwayFrequency = jewel.Float("idleSwayFrequency", 0.f, 10.f);

  // Has no height of its own: the thrown jewel's capsule takes the height from the jewel section.
  const TuningReader thrown = t.Section("thrownBall");
  v.thrownVolumeRadius = thrown.Float("volumeRadius", 0.01f, 0.5f);
  v.walkWobbleDegrees = thrown.Float("walkWobbleDegrees", 0.f, 90.f);
  v.walkFrequency = thrown.Float("walkFrequency", 0.f, 10.f);
  v.runningSpin = thrown.Float("runningSpin", 0.f, 5000.f);

  const TuningReader burst = t.Section("burst");
  // Particles live between 0.6 times this value and the value itself: 0.7 gives 0.42 to 0.7 s.
  v.burstLifetime = burst.Float("lifetime", 0.05f, 1.f);  // the jewel is gone after 1 s
  v.burstSpeed = burst.Float("speed", 0.f, 20.f);
  v.burstSize = burst.Float("size", 0.001f, 1.f);

  const TuningReader pointer = t.Section("pointer");
  v.pointerPosition = pointer.Vec3("position");
  v.pointerSize = pointer.Float("size", 0.01f, 2.f);

  const TuningReader ring = t.Section("readyRing");
  v.readyRingSize = ring.Float("size", 0.01f, 2.f);
  v.readyRingColor = ring.Color("color");

  const TuningReader player = t.Section("player");
  v.playerPosition = player.Vec3("position");
  v.playerScale = player.Float("scale", 0.01f, 5.f);

  const TuningReader bg = t.Section("backgroundParticles");
  v.backgroundColors = bg.Colors("colors", 1);
  v.backgroundRadius = bg.Float("radius", 0.f, 100.f);
  v.backgroundRate = bg.Float("rate", 0.f, 100.f);
  return v;
}

LevelTuning LoadLevelTuning() { return ReadLevelTuning(TuningFiles::Get("level.json")); }

}  // namespace gs
