/*
 * Builds one JSON object from the scripts of the live scene and the World's systems; DumpState
 * prints it indented, and StateChecksum hashes it in compact form. A script that is not there
 * gives a default, null or an empty array, so the top-level keys stay the same. They come out in
 * the order they are first assigned, so moving an assignment changes the text and can change the
 * checksum. A new field enters the checksum too, unless StateChecksum erases it by name.
 */
#include "game/runner/state_dump.h"

#include <nlohmann/json.hpp>

#include "game/actors/thrown_jewel_script.h"
#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/level/play_stats.h"
#include "game/progress/pref_keys.h"
#include "game/rules/jewel_layout.h"
#include "game/rules/tags.h"
#include "game/runner/screen_state.h"
#include "game/spawn/spawn_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/render/render_scale.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gs {

namespace {

using Json = nlohmann::ordered_json;

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json Vec(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }

const char* CpsName(ControlPanelState s) {
  switch (s) {
    case ControlPanelState::Ball:
      return "Ball";
    case ControlPanelState::Laser:
      return "Laser";
    case ControlPanelState::Pause:
      return "Pause";
    case ControlPanelState::Education:
      return "Education";
  }
  // Reached by a value outside the four cases. With no default label, a compiler can warn when a
  // state is added.
  return "?";
}

}  // namespace

std::string DumpState(World& world) { return StateJson(world).dump(2); }

nlohmann::ordered_json StateJson(World& world) {
  Json j;
  const PlayStats& stats = world.System<PlayStats>();
  // These four may be null, and each use below tests for that first.
  ControllerScript* c = ControllerScript::Instance;
  SpawnScript* s = SpawnScript::Instance;
  CameraScript* cam = CameraScript::Instance;
  MenuUIScript* ui = MenuUIScript::Instance;
  j["frame"] = world.FrameCount();
  j["gameTime"] = world.Time();
  j["level"] = stats.level;
  j["isGame"] = c ? c->isGame : false;
  j["cps"] = ui ? CpsName(ui->cps) : "Ball";
  j["state"] = std::string(ScreenStateName(ScreenStateOf(world)));
  // `finished` is tested first, so it wins if both flags are set.
  j["result"] = stats.finished ? "won" : stats.gameOver ? "lost" : "running";
  j["throws"] = stats.throws;
  j["runsRemoved"] = stats.runsRemoved;
  Json params;
  params["countOfBalls"] = c ? c->countOfBalls : 0;
  params["countOfColors"] = c ? c->countOfColors : 0;
  params["countOfBonuses"] = c ? c->countOfBonuses : 0;
  params["countOfRings"] = c ? c->countOfRings : 0;
  params["bonusChance"] = c ? c->bonusChance : 0.f;
  params["speed"] = c ? c->speed : 0.f;
  j["params"] = params;
  Json chain = Json::array();
  if (c) {
    for (const auto& e : c->ballsList) {
      Json b;
      // An entry without a ball stays in the list with nulls, so array positions match ballsList;
      // its colour is still written.
      b["name"] = e.ball ? Json(e.ball->name) : Json(nullptr);
      b["tag"] = e.ball ? Json(e.ball->tag) : Json(nullptr);
      b["colour"] = e.activeNum;
      b["position"] = e.ball ? Vec(e.ball->Position()) : Json(nullptr);
      chain.push_back(b);
    }
  }
  j["chain"] = chain;
  j["colorStatistics"] = s ? Json(s->colorStatistics) : Json::array();
  Json queue = Json::array();
  if (c) {
    for (const ObjectRef& q : c->thrownBallsList) {
      Json b;
      // An empty slot keeps its place too, with colour -1 and nulls.
      if (!q) {
        b["tag"] = nullptr;
        b["colour"] = -1;
        b["myColor"] = nullptr;
      } else {
        b["tag"] = q->tag;
        b["colour"] = ActiveColourModel(*q);
        auto* t = q->GetComponent<ThrownJewelScript>();
        b["myColor"] = t ? Vec(t->myColor) : Json(nullptr);
      }
      queue.push_back(b);
    }
  }
  j["queue"] = queue;
  Json rings = Json::array();
  if (s) {
    for (const ObjectRef& r : s->rings) {
      Json o;
      o["active"] = r && r->ActiveInHierarchy();
      o["y"] = r ? Json(r->LocalPosition().y) : Json(nullptr);
      rings.push_back(o);
    }
  }
  j["rings"] = rings;
  Json camera;
  // Position and yaw come from the controller's cameraTransform, newAngle from CameraScript, so
  // either may be there without the other. A missing node shows as a null position; a yaw of 0
  // alone does not tell.
  GameObject* node = c && c->cameraTransform ? c->cameraTransform.get() : nullptr;
  camera["position"] = node ? Vec(node->Position()) : Json(nullptr);
  camera["yaw"] = node ? node->EulerAngles().y : 0.f;
  camera["newAngle"] = cam ? cam->newAngle : 0.f;
  j["camera"] = camera;
  // The screen the run saw, so a dump says which layout it played on.
  const UiSystem& screen = world.System<UiSystem>();
  const SafeAreaInsets& insets = screen.Insets();
  // Lists of pairs that start with a string become objects here, while the two plain numbers of
  // the size become an array. StateChecksum erases this key and three others by name, so a renamed
  // one would slip into the checksum.
  j["screen"] = {
      {"size", {screen.ScreenWidth(), screen.ScreenHeight()}},
      {"pixelRatio", screen.PixelRatio()},
      {"safeArea", {{"top", insets.top}, {"right", insets.right}, {"bottom", insets.bottom}, {"left", insets.left}}}};
  // The pixels per point drawn: the pixel ratio, unless the page chose fewer
  // to hold its frame rate (render_scale.h).
  const RenderScale* renderScale = world.FindSystem<RenderScale>();
  j["renderScale"] = renderScale ? renderScale->Scale() : screen.PixelRatio();
  j["lastBallY"] = c ? c->lastBallY : 0.f;
  j["comboCounter"] = c ? c->comboCounter : 0;
  Prefs& prefs = world.System<Prefs>();
  Json p;
  using namespace pref_keys;
  // null marks a key that is not stored, which a plain 0 could not be told from.
  for (const std::string_view k : {kLevel, kMoney, kMusic, kVibrate, kEducation, kColorMarks})
    p[std::string(k)] = prefs.HasKey(k) ? Json(prefs.GetInt(k)) : Json(nullptr);
  p[std::string(kProgressWidth)] = prefs.HasKey(kProgressWidth) ? Json(prefs.GetFloat(kProgressWidth)) : Json(nullptr);
  j["prefs"] = p;
  Json events = Json::array();
  for (const AnalyticsEvent& e : world.System<Analytics>().Sent()) {
    Json ev;
    ev["frame"] = e.frame;
    ev["status"] = std::string(ToString(e.status));
    ev["label"] = e.label;
    events.push_back(ev);
  }
  j["analytics"] = events;
  Json log = Json::array();
  const auto& lines = world.GetLog().Recent();
  // Keeps the last 500 lines: 620 lines give a start at 120. The size test stops the unsigned
  // subtraction from wrapping when there are fewer.
  const size_t from = lines.size() > 500 ? lines.size() - 500 : 0;
  for (size_t i = from; i < lines.size(); ++i) log.push_back(lines[i]);
  j["log"] = log;
  // What the level label shows, for checks of the screens.
  const Text* label = ui && ui->levelText ? ui->levelText->GetComponent<Text>() : nullptr;
  j["levelText"] = label ? Json(label->text) : Json(nullptr);
  return j;
}

}  // namespace gs
