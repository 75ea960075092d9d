#pragma once
// The real game scene on a test world with its own temporary data folder. The
// preferences a test wants are stored before the scene is loaded, as if an
// earlier run had left them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/scene/game_scene.h"
#include "game/ui/menu_ui_script.h"
#include "platform/input/input_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace gs::test {

// A row of the screen where only the touch surface lies during play.
inline constexpr float kFreeY = 1000.f;

class GameSceneFixture : public ::testing::Test {
 protected:
  // Call once per test, before anything else touches the scene. An empty map
  // is a first run; any stored value means an earlier run has been and left
  // the five keys it creates together (level 1, sound and vibration on, no
  // coins, the tutorial done, unless given).
  void Load(std::map<std::string, int> storedInts = {{"Education", 1}}) {
    Prefs& prefs = world.System<Prefs>();
    prefs.SetFolder(dir.Path());
    if (!storedInts.empty()) {
      storedInts.try_emplace("Level", 1);
      storedInts.try_emplace("Education", 1);
      storedInts.try_emplace("Music", 1);
      storedInts.try_emplace("Vibrate", 1);
      storedInts.try_emplace("Money", 0);
    }
    for (const auto& [key, value] : storedInts) prefs.SetInt(key, value);
    world.RegisterScene("Game", BuildGameScene);
    world.LoadScene(0);
  }

  MenuUIScript& ui() { return *MenuUIScript::Instance; }
  ControllerScript& controller() { return *ControllerScript::Instance; }
  CameraScript& camera() { return *CameraScript::Instance; }
  Prefs& prefs() { return world.System<Prefs>(); }
  GameObject& widget(const std::string& name) {
    GameObject* obj = world.Find(name);
    if (!obj) obj = FindDeep(name);
    EXPECT_NE(obj, nullptr) << name;
    return *obj;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      CountThrow();
    }
  }
  void StepSeconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }

  // Touch input at screen pixels, due in the next frame.
  void Down(float x, float y = kFreeY) { Push(TouchEvent::Down(world.FrameCount(), {x, y})); }
  void Move(float x, float y = kFreeY) { Push(TouchEvent::Move(world.FrameCount(), {x, y})); }
  void Up(float x, float y = kFreeY) { Push(TouchEvent::Up(world.FrameCount(), {x, y})); }
  void Cancel(float x, float y = kFreeY) { Push(TouchEvent::Cancel(world.FrameCount(), {x, y})); }
  void Press(const std::string& name) { Push(TouchEvent::Press(world.FrameCount(), name)); }
  void Tap(float x = 540.f) {
    Down(x);
    Step();
    Up(x);
    Step();
  }

  // Waits for the menu to slide in (a press acts only on a button a finger
  // could reach), presses play and waits until the level runs and the menu
  // has slid away.
  void Play() {
    StepSeconds(1.f);
    Press("playButton");
    StepSeconds(1.1f);
    ASSERT_TRUE(controller().isGame);
    throws = 0;
  }

  // Balls launched so far, seen as the ready ball being replaced.
  int throws = 0;

  TempDir dir;
  TestWorld world;

 private:
  void Push(TouchEvent e) { world.System<InputSystem>().Queue().Push(std::move(e)); }
  // A ball leaves the ready spot only by being thrown (an emptied queue at
  // the end of a level is not a throw). Identity by slot and generation, so a
  // thrown ball destroyed since still counts.
  void CountThrow() {
    ControllerScript* c = ControllerScript::Instance;
    if (!c || c->thrownBallsList.empty() || !c->thrownBallsList[0]) {
      lastReady_ = {};
      return;
    }
    const ObjectRef& ready = c->thrownBallsList[0];
    const bool seen = lastReady_.generation() != 0;
    if (seen && (ready.slot() != lastReady_.slot() || ready.generation() != lastReady_.generation())) ++throws;
    lastReady_ = ready;
  }
  GameObject* FindDeep(const std::string& name) {
    for (GameObject* root : world.Roots())
      if (GameObject* found = FindIn(*root, name)) return found;
    return nullptr;
  }
  static GameObject* FindIn(GameObject& obj, const std::string& name) {
    if (obj.name == name) return &obj;
    for (GameObject* child : obj.Children())
      if (GameObject* found = FindIn(*child, name)) return found;
    return nullptr;
  }
  ObjectRef lastReady_;
};

}  // namespace gs::test
