#include "platform/core/world.h"

#include <algorithm>
#include <cassert>

#include "platform/core/clone_remap.h"

namespace gs {

namespace {
World* g_current = nullptr;
}

World* World::Current() { return g_current; }

size_t World::NextSystemId() {
  static size_t next = 0;
  return next++;
}

// RestartClock seeds the two sources the same way.
World::World(uint32_t seed) : random_(seed), visualRandom_(seed ^ 0x5bd1e995u), tasks_(nowTick_) {
  log_.SetSaveFirst(&saveFirst_);
  previousCurrent_ = g_current;
  g_current = this;
}

World::~World() {
  UnloadScene();
  corpses_.clear();
  for (Slot& s : slots_) s.obj.reset();
  systemOrder_.clear();
  systems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

GameObject* World::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.generation == generation ? s.obj.get() : nullptr;
}

uint32_t World::TakeSlot() {
  if (freeSlots_.empty()) {
    slots_.emplace_back();
    return static_cast<uint32_t>(slots_.size() - 1);
  }
  const uint32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

GameObject* World::Place(uint32_t slot, std::unique_ptr<GameObject> made, GameObject* parent, bool isTemplate) {
  GameObject* obj = made.get();
  slots_[slot].obj = std::move(made);
  obj->isTemplate_ = isTemplate;
  obj->activeInHierarchy_ = obj->activeSelf_ && (!parent || parent->activeInHierarchy_);
  ++liveCount_;
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(obj);
  } else if (!isTemplate) {
    roots_.push_back(obj);
  }
  return obj;
}

GameObject* World::NewObject(std::string name, GameObject* parent, bool isTemplate) {
  const uint32_t slot = TakeSlot();
  return Place(slot, std::make_unique<GameObject>(*this, slot, std::move(name)), parent, isTemplate);
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  assert(!parent || !parent->IsTemplate());
  return NewObject(std::move(name), parent, false);
}

GameObject* World::CreateTemplate(std::string name, GameObject* parent) {
  assert(!parent || parent->IsTemplate());
  return NewObject(std::move(name), parent, true);
}

GameObject* World::CloneTree(const GameObject& original, GameObject* parent,
                             std::vector<std::pair<uint32_t, GameObject*>>& map) {
  const uint32_t slot = TakeSlot();
  GameObject* copy = Place(slot, std::make_unique<GameObject>(*this, slot, original), parent, false);
  copy->children_.reserve(original.children_.size());
  copy->components_.reserve(original.components_.size());
  map.emplace_back(original.Slot(), copy);
  for (const GameObject* child : original.children_) CloneTree(*child, copy, map);
  return copy;
}

GameObject* World::CloneWithComponents(const GameObject& original, GameObject* parent) {
  // The map's buffer is kept from one spawn to the next.
  detail::CloneMap map;
  map.swap(cloneMap_);
  map.clear();
  GameObject* copy = CloneTree(original, parent, map);
  // Components are copied once every object of the tree exists, so handles
  // into the original tree can be redirected to their copies.
  detail::CloneRemapScope scope(map);
  for (auto& [slot, obj] : map) {
    const GameObject* src = slots_[slot].obj.get();
    for (const auto& c : src->components_) {
      std::unique_ptr<Behaviour> b = c->Clone();
      b->owner_ = obj;
      b->RefreshLive();
      obj->components_.push_back(std::move(b));
    }
  }
  map.swap(cloneMap_);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  GameObject* copy = CloneWithComponents(original, parent);
  if (!parent) {  // a free copy stands where the original stands
    copy->localPosition_ = original.Position();
    copy->localRotation_ = original.Rotation();
    copy->localScale_ = original.LossyScale();
  }
  AwakeTree(*copy);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation) {
  GameObject* copy = CloneWithComponents(original, nullptr);
  copy->localPosition_ = position;
  copy->localRotation_ = rotation;
  copy->localScale_ = original.LossyScale();
  AwakeTree(*copy);
  return copy;
}

void World::AwakeTree(GameObject& obj) {
  // Children vectors may grow while components wake (an Awake may spawn), so
  // walk by index.
  for (size_t i = 0; i < obj.components_.size(); ++i) OnComponentAttached(*obj.components_[i]);
  for (size_t i = 0; i < obj.children_.size(); ++i) AwakeTree(*obj.children_[i]);
}

void World::OnComponentAttached(Behaviour& b) {
  b.order_ = nextOrder_++;
  if (!b.awoken_) {
    b.awoken_ = true;
    b.Awake();
  }
  QueueStart(b);
}

void World::QueueStart(Behaviour& b) {
  if (b.started_ || b.queued_ || b.dead_) return;
  b.queued_ = true;
  pendingStart_.push_back(&b);
}

void World::OnObjectActivated(GameObject& obj) {
  for (auto& c : obj.components_)
    if (c->enabled_) QueueStart(*c);
  for (GameObject* child : obj.children_)
    if (child->activeSelf_) OnObjectActivated(*child);
}

void World::OnBehaviourSwitchedOff(Behaviour& b) { tasks_.StopAllOf(&b); }

void World::TakeChangedObjects(std::vector<GameObject*>& out) {
  out.clear();
  for (const auto& [slot, generation] : changedObjects_) {
    GameObject* obj = Resolve(slot, generation);
    if (!obj) continue;
    obj->changeNoted_ = false;
    out.push_back(obj);
  }
  changedObjects_.clear();
}

void World::SetNothingDrawn(bool nothingDrawn) {
  if (nothingDrawn_ == nothingDrawn) return;
  nothingDrawn_ = nothingDrawn;
  for (Slot& s : slots_)
    if (s.obj && !s.obj->isTemplate_ && !s.obj->destroyed_)
      for (auto& c : s.obj->components_)
        if (c->pictureOnly_) c->Relist();
}

void World::Relist(Behaviour& b) {
  const bool listed = b.started_ && b.live_ && !b.dead_ && !b.idle_ && !(b.pictureOnly_ && nothingDrawn_);
  if (b.steps_ & Behaviour::kUpdate) SetListed(updaters_, b, listed, b.inUpdates_);
  if (b.steps_ & Behaviour::kLateUpdate) SetListed(lateUpdaters_, b, listed, b.inLateUpdates_);
}

void World::SetListed(std::vector<Behaviour*>& list, Behaviour& b, bool listed, bool& flag) {
  if (flag == listed) return;
  flag = listed;
  auto at = std::lower_bound(list.begin(), list.end(), b.order_,
                             [](const Behaviour* x, uint64_t order) { return x->order_ < order; });
  const size_t place = static_cast<size_t>(at - list.begin());
  if (listed) {
    list.insert(at, &b);
  } else {
    list.erase(at);
  }
  // The walk goes on from the component after the one it called last: one
  // joining or leaving at or before that place moves it along.
  if (walking_ == &list && place <= cursor_) cursor_ = listed ? cursor_ + 1 : cursor_ - 1;
}

void World::OnObjectDeactivated(GameObject& obj) {
  for (auto& c : obj.components_) tasks_.StopAllOf(c.get());
  for (GameObject* child : obj.children_)
    if (child->activeSelf_) OnObjectDeactivated(*child);
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  toDestroy_.push_back(obj);
}

void World::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (TicksFor(delaySeconds) <= 0) return Destroy(obj);
  delayedDestroy_.push_back({ObjectRef(obj), nowTick_ + TicksFor(delaySeconds)});
}

namespace {
GameObject* FindIn(GameObject& o, std::string_view name) {
  if (o.name == name && !o.IsDestroyed()) return &o;
  for (GameObject* child : o.Children())
    if (GameObject* found = FindIn(*child, name)) return found;
  return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
  // Depth-first through the live scene, roots in creation order.
  for (GameObject* root : roots_)
    if (GameObject* found = FindIn(*root, name)) return found;
  return nullptr;
}

void World::ScheduleInvoke(Behaviour& target, std::string_view method, float delaySeconds) {
  for (const InvokeEntry& e : target.InvokeTable()) {
    if (e.name == method) {
      delayed_.push_back({&target, ObjectRef(&target.gameObject()), e.call, nowTick_ + TicksFor(delaySeconds)});
      return;
    }
  }
  // A wrong name is a programming error: say so loudly, the first time.
  log_.Write("Invoke: " + target.DisplayText() + " has no callable method \"" + std::string(method) + "\"");
  assert(false && "Invoke of a method that is not in the component's InvokeTable");
}

int World::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(scenes_.size()) - 1;
}

std::string_view World::ActiveSceneName() const {
  return activeScene_ >= 0 ? std::string_view(scenes_[static_cast<size_t>(activeScene_)].name) : std::string_view();
}

void World::LoadScene(int buildIndex) {
  UnloadScene();
  BuildScene(buildIndex);
}

void World::LoadSceneAsync(int buildIndex) {
  if (buildIndex >= 0 && static_cast<size_t>(buildIndex) < scenes_.size()) pendingScene_ = buildIndex;
}

void World::LoadSceneByName(std::string_view name) {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) {
      LoadScene(static_cast<int>(i));
      return;
    }
  }
  log_.Write("LoadScene: no scene named \"" + std::string(name) + "\"");
}

void World::UnloadScene() {
  ForEachSystem([this](WorldSystem& s) { s.OnSceneUnload(*this); });
  tasks_.Clear();
  changedObjects_.clear();
  delayed_.clear();
  delayedDestroy_.clear();
  pendingStart_.clear();
  toDestroy_.clear();
  // Every live object, templates included, goes; components hear OnDestroy first.
  for (Slot& s : slots_)
    if (s.obj && !s.obj->isTemplate_ && !s.obj->destroyed_)
      for (auto& c : s.obj->components_) {
        c->dead_ = true;
        c->OnDestroy();
      }
  updaters_.clear();
  lateUpdaters_.clear();
  walking_ = nullptr;  // a walk in progress belongs to the scene that ends
  roots_.clear();
  for (Slot& s : slots_) {
    if (!s.obj) continue;
    s.obj->destroyed_ = true;
  }
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].obj) FreeSlot(slots_[i].obj.get());
  }
}

void World::BuildScene(int index) {
  if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return;
  lastStart_ = {phase_, frame_};
  ForEachSystem([this](WorldSystem& s) { s.OnSceneBuild(*this); });
  activeScene_ = index;
  ++scenesLoaded_;
  scenes_[static_cast<size_t>(index)].builder(*this);
  RunPendingStarts();
}

void World::RunPendingStarts() {
  // Start may create objects whose components join the list: walk by index.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (b->dead_) continue;
    b->queued_ = false;
    if (b->started_ || !b->IsActiveAndEnabled()) continue;  // rejoins when switched on
    b->started_ = true;
    Relist(*b);
    if (b->steps_ & Behaviour::kStart) b->Start();
  }
  pendingStart_.clear();
}

void World::RunUpdates(bool late) {
  // A component that is switched on during the walk is called in it when it
  // comes after the one being called, as in a walk over every component;
  // one switched off before its turn is not. Components attached during the
  // walk have not started, so none joins it.
  std::vector<Behaviour*>& list = late ? lateUpdaters_ : updaters_;
  walking_ = &list;
  for (cursor_ = 0; cursor_ < list.size(); ++cursor_) {
    Behaviour* b = list[cursor_];
    if (late) {
      b->LateUpdate();
    } else {
      b->Update();
    }
    if (walking_ != &list) return;  // a scene was loaded at once: the walk ended with the old scene
  }
  walking_ = nullptr;
}

void World::RunDelayedCalls() {
  // Calls scheduled while running wait at least for the next pass.
  const size_t n = delayed_.size();
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    DelayedCall& d = delayed_[i];
    if (d.dueTick > nowTick_ || !d.call) continue;
    auto call = d.call;
    Behaviour* target = d.target;
    const bool alive = static_cast<bool>(d.object);
    delayed_[i].call = nullptr;
    any = true;
    if (alive) call(*target);
  }
  if (any) std::erase_if(delayed_, [](const DelayedCall& d) { return d.call == nullptr; });
}

void World::RunDestruction() {
  for (DelayedDestroy& d : delayedDestroy_)
    if (d.dueTick <= nowTick_ && d.object) Destroy(d.object.get());
  std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.dueTick <= nowTick_ || !d.object; });
  // OnDestroy handlers may destroy more; loop until nothing is left.
  while (!toDestroy_.empty()) {
    destroying_.swap(toDestroy_);  // both lists keep their buffers
    for (GameObject* obj : destroying_) DestroyNow(obj);
    destroying_.clear();
  }
  if (behavioursDirty_) {
    std::erase_if(updaters_, [](Behaviour* b) { return b->dead_ && !(b->inUpdates_ = false); });
    std::erase_if(lateUpdaters_, [](Behaviour* b) { return b->dead_ && !(b->inLateUpdates_ = false); });
    std::erase_if(pendingStart_, [](const Behaviour* b) { return b->dead_; });
    behavioursDirty_ = false;
  }
}

void World::DestroyNow(GameObject* obj) {
  if (obj->destroyed_) return;
  obj->destroyed_ = true;
  // Children go with their parent, deepest first.
  while (!obj->children_.empty()) DestroyNow(obj->children_.back());
  for (auto& c : obj->components_) {
    c->dead_ = true;
    c->OnDestroy();
    tasks_.StopAllOf(c.get());
  }
  behavioursDirty_ = true;
  ForEachSystem([obj](WorldSystem& s) { s.OnObjectDestroyed(*obj); });
  if (obj->parent_) {
    std::erase(obj->parent_->children_, obj);
  } else {
    std::erase(roots_, obj);
  }
  FreeSlot(obj);
}

void World::FreeSlot(GameObject* obj) {
  const uint32_t slot = obj->Slot();
  ++slots_[slot].generation;
  freeSlots_.push_back(slot);
  --liveCount_;
  // Freed at the end of the frame: a scene loaded at once from inside a
  // handler must not pull the handler's own object from under it.
  corpses_.push_back(std::move(slots_[slot].obj));
}

void World::Step() {
  ++nowTick_;  // frame F runs with the clock at (F + 1) / 60
  RunFrame();
}

void World::RunFrame() {
  using Way = SceneStart::Way;
  g_current = this;
  stepped_ = true;
  phase_ = Way::kDuringInput;
  ForEachSystem([this](WorldSystem& s) { s.OnInput(*this); });
  phase_ = Way::kElsewhere;
  RunPendingStarts();
  RunUpdates(false);
  tasks_.RunDue();
  RunUpdates(true);
  ForEachSystem([this](WorldSystem& s) { s.OnPhysics(*this); });
  RunDelayedCalls();
  RunDestruction();
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    phase_ = Way::kAtFrameEnd;
    LoadScene(index);
  }
  phase_ = Way::kElsewhere;
  ForEachSystem([this](WorldSystem& s) { s.OnFrameEnd(*this); });
  corpses_.clear();
  ++frame_;
  phase_ = Way::kBetweenFrames;
}

bool World::LoadSceneAs(int buildIndex, const SceneStart& start) {
  using Way = SceneStart::Way;
  if (stepped_ || start.way == Way::kElsewhere || start.frame < 0) return false;
  g_current = this;
  frame_ = start.frame;
  nowTick_ = start.frame;
  if (start.way == Way::kBetweenFrames) {
    LoadScene(buildIndex);
    return true;
  }
  ++nowTick_;  // inside frame F, as the load was
  phase_ = start.way;
  LoadScene(buildIndex);
  if (start.way == Way::kDuringInput) {
    // The frame goes on as it went on there: the rest of its input, then its steps.
    RunFrame();
    return true;
  }
  phase_ = Way::kElsewhere;
  ForEachSystem([this](WorldSystem& s) { s.OnFrameEnd(*this); });
  corpses_.clear();
  ++frame_;
  stepped_ = true;
  phase_ = Way::kBetweenFrames;
  return true;
}

void World::RestartClock(uint32_t seed) {
  UnloadScene();
  corpses_.clear();
  activeScene_ = -1;
  pendingScene_ = -1;
  nowTick_ = 0;
  frame_ = 0;
  stepped_ = false;
  phase_ = SceneStart::Way::kBetweenFrames;
  lastStart_ = {};
  random_.SetSeed(seed);
  visualRandom_.SetSeed(seed ^ 0x5bd1e995u);
}

std::vector<int64_t> World::PendingTimers() const {
  std::vector<int64_t> ticks;
  for (const DelayedCall& d : delayed_)
    if (d.call && d.object) ticks.push_back(d.dueTick);
  for (const DelayedDestroy& d : delayedDestroy_)
    if (d.object) ticks.push_back(d.dueTick);
  return ticks;
}

}  // namespace gs
