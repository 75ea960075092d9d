#pragma once
// The world: the live scene's objects, its templates, the frame loop, the
// clock, delayed calls and destruction, scene loading, and the engine-wide
// systems (physics, widgets, audio...) that attach to it.
//
// One frame is exactly 1/60 s of game time. Time is kept in ticks: nowTick is 0
// during the first scene's creation and scene-start steps and F + 1 during
// frame F, so the clock reads nowTick / 60.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/task_scheduler.h"
#include "platform/files/save_first.h"

namespace gs {

class World;

// An engine-wide system attached to the world. Hooks run at fixed points of the
// frame; systems live across scene loads and are told when a scene ends.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput(World&) {}     // start of the frame: input events due
  virtual void OnPhysics(World&) {}   // after the late steps
  virtual void OnFrameEnd(World&) {}  // after destruction
  virtual void OnSceneUnload(World&) {}
  // A new scene is about to be built, the old one gone: what it starts from is final.
  virtual void OnSceneBuild(World&) {}
  virtual void OnObjectDestroyed(GameObject&) {}
};

using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr float kDeltaTime = 1.f / kFramesPerSecond;

  explicit World(uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being stepped; tween routines and log lines reach it through here.
  static World* Current();

  // Clock.
  float Time() const { return static_cast<float>(static_cast<double>(nowTick_) / kFramesPerSecond); }
  float DeltaTime() const { return kDeltaTime; }
  int64_t NowTick() const { return nowTick_; }
  int64_t FrameCount() const { return frame_; }  // frames completed
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
  // A copy of a template (or of any object). Without a parent the copy stands
  // where the original stands, at the scene root; with one it becomes its child,
  // keeping the original's local transform. Awake runs inside this call.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation);
  void Destroy(GameObject* obj);
  void Destroy(GameObject* obj, float delaySeconds);
  GameObject* Find(std::string_view name) const;
  const std::vector<GameObject*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return liveCount_; }
  GameObject* Resolve(uint32_t slot, uint32_t generation) const;

  // Frame tasks and delayed calls.
  TaskScheduler& Tasks() { return tasks_; }
  void ScheduleInvoke(Behaviour& target, std::string_view method, float delaySeconds);
  // The ticks at which pending delayed calls and delayed destructions fall
  // due, in the order they were scheduled (for checksums of the game state).
  std::vector<int64_t> PendingTimers() const;

  // Scenes, registered in build order.
  int RegisterScene(std::string name, SceneBuilder builder);
  void LoadScene(int buildIndex);               // now, with its scene-start steps
  void LoadSceneAsync(int buildIndex);          // replaces the scene at the end of this frame
  void LoadSceneByName(std::string_view name);  // at once
  int ActiveSceneIndex() const { return activeScene_; }
  std::string_view ActiveSceneName() const;
  bool SceneLoadPending() const { return pendingScene_ >= 0; }
  int ScenesLoaded() const { return scenesLoaded_; }

  // Where in the frames the live scene was loaded, so that another process
  // can start that scene in the same way (a saved level continued, a shared
  // run replayed): before any step, from an input handler (a button that
  // loads at once), or at the end of a frame (LoadSceneAsync). A load from
  // anywhere else is kElsewhere, which LoadSceneAs cannot repeat.
  struct SceneStart {
    enum class Way : uint8_t { kBetweenFrames, kDuringInput, kAtFrameEnd, kElsewhere };
    Way way = Way::kBetweenFrames;
    int64_t frame = 0;  // FrameCount() as it was loaded
    bool operator==(const SceneStart&) const = default;
  };
  const SceneStart& LastSceneStart() const { return lastStart_; }
  // In a world that has run no frame: sets the clock to `start.frame` and
  // loads the scene as it was loaded there, finishing that frame as it went
  // on there (for kDuringInput, the frame's input still queued for it and
  // all its steps; for kAtFrameEnd, the frame's end), so that the same input
  // from then on gives the same game. False, doing nothing, for kElsewhere or
  // a world that has stepped.
  bool LoadSceneAs(int buildIndex, const SceneStart& start);
  // Ends the live scene and sets the clock and both random sources back to
  // those of a new world with this seed (a replay that went wrong, undone).
  // The systems keep what they hold.
  void RestartClock(uint32_t seed);

  // One frame of the simulation.
  void Step();
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  // Nobody sees this world (the headless runner): work that only feeds the
  // picture (particle simulation, animation marked cosmetic) is skipped. Such
  // work reads and writes nothing the game does, and its random draws come from
  // the visual source, so the game plays out the same either way.
  void SetNothingDrawn(bool nothingDrawn);
  bool NothingDrawn() const { return nothingDrawn_; }
  // The world is going again through frames the player has already had (a
  // saved level replayed before it is shown): nobody must hear, feel or
  // count them again. Sounds and haptic impacts are dropped and analytics
  // events are kept in memory but not sent; the game itself plays the same.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool Quiet() const { return quiet_; }

  // Engine services.
  Random& GameRandom() { return random_; }
  Random& VisualRandom() { return visualRandom_; }
  Log& GetLog() { return log_; }
  // Whether the files of lines (log, analytics) must give way to the save.
  SaveFirst& GetSaveFirst() { return saveFirst_; }

  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;
  template <class T>
  T& AddSystem(std::unique_ptr<T> system);

  // The watched objects (GameObject::Watch) that changed since the last
  // call, each once, in the order of their first change; destroyed ones are
  // left out. A scene's unloading empties the list.
  void TakeChangedObjects(std::vector<GameObject*>& out);

  // Behaviour bookkeeping, for the components themselves.
  void OnComponentAttached(Behaviour& b);
  void OnBehaviourSwitchedOff(Behaviour& b);
  void OnObjectDeactivated(GameObject& obj);
  void OnObjectActivated(GameObject& obj);
  void QueueStart(Behaviour& b);
  // Puts a started component into its per-frame lists, or takes it out, as
  // its state asks (live, not idle, not a picture-only one in a world where
  // nothing is drawn).
  void Relist(Behaviour& b);

 private:
  friend class ObjectRef;
  friend class GameObject;
  struct Slot {
    std::unique_ptr<GameObject> obj;
    uint32_t generation = 1;
  };
  struct DelayedCall {
    Behaviour* target;
    ObjectRef object;
    void (*call)(Behaviour&);
    int64_t dueTick;
  };
  struct DelayedDestroy {
    ObjectRef object;
    int64_t dueTick;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  uint32_t TakeSlot();
  GameObject* Place(uint32_t slot, std::unique_ptr<GameObject> made, GameObject* parent, bool isTemplate);
  GameObject* NewObject(std::string name, GameObject* parent, bool isTemplate);
  GameObject* CloneWithComponents(const GameObject& original, GameObject* parent);
  GameObject* CloneTree(const GameObject& original, GameObject* parent,
                        std::vector<std::pair<uint32_t, GameObject*>>& map);
  void AwakeTree(GameObject& obj);
  void RunPendingStarts();
  void RunUpdates(bool late);
  void SetListed(std::vector<Behaviour*>& list, Behaviour& b, bool listed, bool& flag);
  void RunDelayedCalls();
  void RunDestruction();
  void DestroyNow(GameObject* obj);
  void FreeSlot(GameObject* obj);
  void UnloadScene();
  void BuildScene(int index);
  void RunFrame();  // a frame's work once the clock has moved on
  // By index: a hook may attach a new system (first use of System<T>()).
  template <class F>
  void ForEachSystem(F&& f) {
    for (size_t i = 0; i < systemOrder_.size(); ++i) f(*systemOrder_[i]);
  }
  static size_t NextSystemId();
  template <class T>
  static size_t SystemId() {
    static const size_t id = NextSystemId();
    return id;
  }

  int64_t nowTick_ = 0;
  int64_t frame_ = 0;
  int targetFrameRate_ = 60;
  bool nothingDrawn_ = false;
  bool quiet_ = false;
  bool stepped_ = false;
  SceneStart::Way phase_ = SceneStart::Way::kBetweenFrames;  // where in the frame the world is
  SceneStart lastStart_;
  Random random_;
  Random visualRandom_;
  SaveFirst saveFirst_;
  Log log_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveCount_ = 0;
  std::vector<GameObject*> roots_;
  // The started, live components with work in a per-frame or late step, in
  // the order they were attached (Behaviour::order_). A frame walks only
  // these: components that wait inactive (a jewel's unused models), idle
  // ones and, where nothing is drawn, picture-only ones are not in them.
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  uint64_t nextOrder_ = 0;
  // The list a frame is walking and the place it has reached, kept right as
  // components join and leave it during the walk; null when none is walked.
  std::vector<Behaviour*>* walking_ = nullptr;
  size_t cursor_ = 0;
  // Components whose Start is due before their first Update. One that is
  // switched off when its turn comes leaves the list and rejoins it when it is
  // switched on, so a frame never walks components that cannot start.
  std::vector<Behaviour*> pendingStart_;
  // See TakeChangedObjects: slot and generation, so a destroyed one reads as gone.
  std::vector<std::pair<uint32_t, uint32_t>> changedObjects_;
  std::vector<GameObject*> toDestroy_;
  std::vector<GameObject*> destroying_;  // the batch RunDestruction is working through
  std::vector<std::unique_ptr<GameObject>> corpses_;
  std::vector<DelayedCall> delayed_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::pair<uint32_t, GameObject*>> cloneMap_;  // scratch of CloneWithComponents
  bool behavioursDirty_ = false;
  TaskScheduler tasks_;
  std::vector<SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  int scenesLoaded_ = 0;
  std::vector<std::unique_ptr<WorldSystem>> systems_;  // indexed by SystemId
  std::vector<WorldSystem*> systemOrder_;              // in order of attachment
  World* previousCurrent_ = nullptr;
};

template <class T>
T& World::AddSystem(std::unique_ptr<T> system) {
  size_t id = SystemId<T>();
  if (systems_.size() <= id) systems_.resize(id + 1);
  if (systems_[id]) std::erase(systemOrder_, systems_[id].get());
  T& ref = *system;
  systems_[id] = std::move(system);
  systemOrder_.push_back(&ref);
  return ref;
}

template <class T>
T* World::FindSystem() const {
  size_t id = SystemId<T>();
  return id < systems_.size() ? static_cast<T*>(systems_[id].get()) : nullptr;
}

template <class T>
T& World::System() {
  if (T* s = FindSystem<T>()) return *s;
  return AddSystem(std::make_unique<T>(*this));
}

}  // namespace gs
