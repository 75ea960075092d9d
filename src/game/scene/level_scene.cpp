/*
 * Assembles everything a level needs in the world and returns pointers to the main pieces.
 * Templates are built first, because the builder's prefab fields point into them; then come the
 * turning level parent, the background and the objects that ride on the camera's node. The builder
 * and the controller are added last and refer to each other, so one of the two links is closed
 * only after both exist. The helpers above the main function supply the shared clips and convert
 * positions and rotations into the camera node's frame.
 */
#include "game/scene/level_scene.h"

#include <string>

#include "game/actors/player_script.h"
#include "game/actors/ready_ball_script.h"
#include "game/level/controller_script.h"
#include "game/progress/level_choice.h"
#include "game/scene/level_tuning.h"
#include "game/scene/template_parts.h"
#include "game/spawn/spawn_script.h"
#include "game/ui/colour_marks_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_presets.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace gs {

namespace {

struct GameSounds {
  std::vector<AudioClipRef> throwSound, stackSound, combo;
  AudioClipRef key;
};

// Made once per run, after the first frame (sound_bank.h): every scene load
// shares the same clips.
GameSounds Sounds(World& w) {
  SoundBank& bank = w.System<SoundBank>();
  using Preset = AudioClipRef (*)(std::string, int);
  // Makes one clip per variant, named by the stem and its index: "throw" with a count of 3 gives
  // throw0, throw1 and throw2. The same index goes to the preset, so name and sound stay paired.
  auto variants = [&bank](const std::string& stem, int count, Preset preset) {
    std::vector<AudioClipRef> clips;
    for (int v = 0; v < count; ++v)
      clips.push_back(
          bank.Get(stem + std::to_string(v), [preset, v](std::string name) { return preset(std::move(name), v); }));
    return clips;
  };
  GameSounds s;
  s.throwSound = variants("throw", 3, sound_presets::Whoosh);
  s.stackSound = variants("stack", 3, sound_presets::Click);
  s.combo = variants("combo", 4, sound_presets::Chime);
  s.key = bank.Get("key", [](std::string name) { return sound_presets::Jingle(std::move(name), 0); });
  return s;
}

// Undoes the node's rotation in advance: once the node turns the result, it is back at the given
// spot. With a node pitched 30 degrees about x, (0, 0, 1.5) becomes about (0, 0.75, 1.3). Only
// rotation is handled, so the spot stays relative to the node's position.
glm::vec3 InNodeFrame(const GameObject* node, const glm::vec3& yawFrame) {
  // The node is pitched; spots are given in its yaw-only frame, where "1.5
  // ahead" is the jewel line.
  return node ? glm::inverse(node->LocalRotation()) * yawFrame : yawFrame;
}

// The rotation that turns a flat picture at `at` to face `eye` (both in the
// node's frame): its quad's normal (local z) along the line between them.
glm::quat Facing(const glm::vec3& at, const glm::vec3& eye) {
  // The normal points away from the eye. The two points must differ, since a zero vector has no
  // direction to normalize.
  const glm::vec3 z = glm::normalize(at - eye);
  glm::vec3 x = glm::cross(glm::vec3(0.f, 1.f, 0.f), z);
  // When the line of sight is vertical, the cross product with the up axis vanishes, so a fixed x
  // axis stands in and the matrix stays a proper rotation.
  x = glm::length(x) > 1e-4f ? glm::normalize(x) : glm::vec3(1.f, 0.f, 0.f);
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

}  // namespace

LevelScene BuildLevelScene(World& w, const LevelTuning& t, const LevelSceneCamera& cam) {
  LevelScene out;
  out.templates = BuildLevelTemplates(w, t);
  out.bonusTemplates = BuildBonusTemplates(w);
  const LevelTemplates& tp = out.templates;
  const BonusTemplates& bt = out.bonusTemplates;

  // The level parent turns the column and the helix together.
  GameObject* level = w.CreateObject("Level");
  auto* turn = level->AddComponent<Animator>();
  AnimatorState s;
  s.name = "ColumnRotation";
  // One endless turn about the vertical axis, in degrees per second: at 9 a full turn takes 40 s.
  s.clip.curves = {AnimCurve::Spin(glm::vec3(0.f, 1.f, 0.f), t.columnTurnSpeed)};
  turn->states = {s};
  // Must match the name of a state in the list above.
  turn->defaultState = "ColumnRotation";
  out.levelParent = level;

  // Background particles: slow motes drifting around the scene.
  std::vector<ParticleSystem*> background;
  for (size_t i = 0; i < t.backgroundColors.size(); ++i) {
    GameObject* motes = w.CreateObject("BackgroundParticles" + std::to_string(i));
    // The emitters are stacked 4 apart, one per colour: heights 6, 10, 14 and so on.
    motes->SetPosition(glm::vec3(0.f, 6.f + 4.f * static_cast<float>(i), 0.f));
    auto* ps = motes->AddComponent<ParticleSystem>();
    ps->rateOverTime = t.backgroundRate;
    // At a rate of 6 and a longest life of 8 s, at most about 48 motes are alive, so this cap
    // matters only for much higher rates.
    ps->maxParticles = 120;
    ps->startLifetime = ParticleRange(4.f, 8.f);
    ps->startSpeed = ParticleRange(0.05f, 0.25f);
    ps->startSize = ParticleRange(0.03f, 0.09f);
    ps->startColor = t.backgroundColors[i];
    ps->endAlpha = 0.f;
    // Negative gravity makes the motes rise slowly.
    ps->gravityModifier = -0.005f;
    ps->shape = ParticleShape::Sphere;
    ps->radius = t.backgroundRadius;
    background.push_back(ps);
  }

  // Whether the jewels show their colours' marks, from the stored switch.
  w.CreateObject("ColourMarks")->AddComponent<ColourMarksScript>();

  // Impact effect, shown for a moment where a throw strikes.
  GameObject* impact = BuildImpactEffect(w);

  // Aim pointers and the player figure ride on the camera's node.
  GameObject* node = cam.node;
  const AimSprites aim = BuildAimSprites(w, node, t.pointerPosition, t.pointerSize);

  // The ring around the ready ball, facing the view.
  GameObject* ring = w.CreateObject("ReadyRing", node);
  // The ball positions are already in the node's own frame, so they skip the conversion that the
  // player's position needs below.
  ring->SetLocalPosition(cam.firstBallPos);
  // The view's local position can serve as the eye because the view hangs under the same node as
  // the ring. Without a view, the eye is put one unit behind the ball along the yaw frame's z,
  // which makes that axis the ring's normal.
  ring->SetLocalRotation(
      Facing(cam.firstBallPos,
             cam.view ? cam.view->LocalPosition() : cam.firstBallPos - InNodeFrame(node, glm::vec3(0.f, 0.f, 1.f))));
  auto* ringSprite = ring->AddComponent<SpriteRenderer>();
  ringSprite->sprite = "ring";
  ringSprite->size = glm::vec2(t.readyRingSize);
  ringSprite->color = t.readyRingColor;
  ringSprite->SetEnabled(false);
  auto* breathe = ring->AddComponent<Animator>();
  breathe->states = {templates::State("Breathe", {AnimCurve::Pulse(glm::vec3(0.05f), 0.8f)})};
  breathe->defaultState = "Breathe";
  ring->AddComponent<ReadyBallScript>()->view = cam.view;

  GameObject* figure = w.CreateObject("Player", node);
  figure->SetLocalPosition(InNodeFrame(node, t.playerPosition));
  // Cancels the node's rotation so that the figure stands upright instead of tilting with the
  // camera. Without a node the identity is used; the quaternion's w comes first.
  figure->SetLocalRotation(glm::inverse(node ? node->LocalRotation() : glm::quat(1.f, 0.f, 0.f, 0.f)));
  GameObject* model = w.CreateObject("playerModel", figure);
  // The scale sits on the model, not on the figure, so body and head shrink together: at 0.25 the
  // head's offset of 0.55 becomes about 0.14.
  model->SetLocalScale(glm::vec3(t.playerScale));
  GameObject* torso = w.CreateObject("Body", model);
  torso->SetLocalScale(glm::vec3(0.35f, 0.7f, 0.35f));
  auto* torsoMesh = torso->AddComponent<MeshRenderer>();
  torsoMesh->mesh = "cylinder";
  torsoMesh->sharedMaterial = MakeMaterial("player", glm::vec4(0.2f, 0.45f, 0.95f, 1.f));
  GameObject* head = w.CreateObject("Head", model);
  head->SetLocalPosition(glm::vec3(0.f, 0.55f, 0.f));
  head->SetLocalScale(glm::vec3(0.3f));
  auto* headMesh = head->AddComponent<MeshRenderer>();
  headMesh->mesh = "sphere";
  headMesh->sharedMaterial = MakeMaterial("playerHead", glm::vec4(1.f, 0.85f, 0.7f, 1.f));
  auto* player = figure->AddComponent<PlayerScript>();
  player->playerModel = model;
  out.player = player;

  // The builder, then the controller: the controller's scene-start step
  // builds the level through the builder.
  GameObject* spawnObj = w.CreateObject("Spawn");
  SpawnScript fields;
  fields.columnPrefab = tp.column;
  fields.jewelPrefab = tp.jewel;
  fields.thrownJewelPrefab = tp.thrownJewel;
  fields.destroyerPrefab = bt.destroyer;
  fields.transparentPrefab = bt.transparent;
  fields.ringPrefab = bt.ring;
  fields.fireballPrefab = bt.fireball;
  fields.chestPrefab = bt.chest;
  for (GameObject* b : bt.bonuses) fields.bonusesPrefabs.push_back(b);
  // The played level is looked up here, so the choice must already be in the world when the scene
  // is built.
  fields.fourthBonus = FourthBonusFor(PlayedLevel(w));
  fields.minDistanceBwBonuses = t.minDistanceBwBonuses;
  // Jewels and column parented here turn with the animator above.
  fields.parentTransform = level;
  fields.jewelsColor = t.jewelsColor;
  fields.columnsColor = t.columnsColor;
  fields.flyingKeyPrefab = bt.flyingKey;
  SpawnScript* spawn = spawnObj->AddComponent<SpawnScript>(fields);
  out.spawn = spawn;

  GameObject* controlObj = w.CreateObject("Controller");
  controlObj->AddComponent<AudioSource>();
  ControllerScript c;
  c.testMode = t.testMode;
  c.impact = impact;
  c.cameraTransform = node;
  c.spawn = spawn;
  c.firstBallPos = cam.firstBallPos;
  c.secondBallPos = cam.secondBallPos;
  // This is the level parent's animator, so whatever the controller does to it affects column and
  // helix alike.
  c.rotationColumnAnimator = turn;
  c.backgroundParticle = background;
  c.maxDistanceFromBalls = cam.maxDistanceFromBalls;
  c.pointerObject = aim.pointerObject;
  c.defaultPointer = aim.defaultPointer;
  const GameSounds sounds = Sounds(w);
  c.throwSound = sounds.throwSound;
  c.stackSound = sounds.stackSound;
  c.combo = sounds.combo;
  c.key = sounds.key;
  ControllerScript* controller = controlObj->AddComponent<ControllerScript>(c);
  // Closes the loop: the controller received the builder through its fields, but the builder can
  // learn of the controller only now. This has to happen before the scene starts, when the
  // controller builds the level through it.
  spawn->control = controller;
  out.controller = controller;
  return out;
}

}  // namespace gs
