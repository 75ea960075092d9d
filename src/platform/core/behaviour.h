#pragma once
// The base of every component. The world calls the steps in this order:
// Awake inside the call that creates or spawns the object; Start once before
// the component's first Update (for the objects of a freshly loaded scene,
// before frame 0); then every frame Update, frame tasks, LateUpdate, physics
// with OnTriggerEnter, delayed calls. Components of inactive objects, and
// disabled components, get no steps.
//
// Components derive from Component<T> (below), which supplies cloning for
// template spawning and the display text used in log lines.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/object_ref.h"
#include "platform/core/small_block_pool.h"
#include "platform/core/task.h"

namespace gs {

class GameObject;
class World;
class Behaviour;

// One entry of a component's table of methods callable by name.
struct InvokeEntry {
  std::string_view name;
  void (*call)(Behaviour&);
};

class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other)
      : enabled_(other.enabled_),
        idle_(other.idle_),
        pictureOnly_(other.pictureOnly_),
        steps_(other.steps_),
        type_(other.type_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;
  // Components come from the small-block lists (small_block_pool.h); the virtual
  // destructor hands the deleting call the size of the concrete class.
  static void* operator new(size_t bytes) { return small_blocks::Allocate(bytes); }
  static void operator delete(void* p, size_t bytes) noexcept { small_blocks::Free(p, bytes); }

  // Lifecycle steps, overridden by components.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnDestroy() {}

  virtual std::unique_ptr<Behaviour> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;
  // Methods callable through Invoke; empty unless a component lists some.
  virtual std::span<const InvokeEntry> InvokeTable() const { return {}; }

  GameObject& gameObject() const { return *owner_; }
  World& world() const;
  bool IsDestroyed() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy. Kept up to date by the
  // object and SetEnabled, so the frame's loops read one flag.
  bool IsActiveAndEnabled() const { return live_; }
  // The object's name, then the component's type: "Controller (ControllerScript)".
  std::string DisplayText() const;

  // Frame tasks owned by this component.
  TaskHandle StartCoroutine(Task task);
  void StopCoroutine(TaskHandle& handle);
  void StopAllCoroutines();

  // Delayed call of one of this component's own methods, by name.
  void Invoke(std::string_view method, float delaySeconds);

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend T* ComponentCast(Behaviour* b);
  GameObject* owner_ = nullptr;
  void RefreshLive();
  // Asks the world to put this component into, or take it out of, its
  // per-frame lists, after something they depend on changed.
  void Relist();
  uint64_t order_ = 0;  // when it was attached: the per-frame lists keep this order
  bool enabled_ = true;
  bool live_ = false;  // IsActiveAndEnabled
  bool started_ = false;
  bool awoken_ = false;
  bool queued_ = false;  // waiting in the world's list of Starts to run
  bool dead_ = false;    // destroyed; dropped from the world's lists at the end of the frame
  bool idle_ = false;
  bool pictureOnly_ = false;
  bool inUpdates_ = false;  // in the world's list of Updates
  bool inLateUpdates_ = false;

 protected:
  // A component whose per-frame steps have nothing to do says so, and the
  // world leaves it out of its per-frame lists (a frame walks only the
  // components with work) until it says otherwise. Idle means that Update
  // and LateUpdate would change nothing at all if they were called.
  void SetIdle(bool idle);
  // A component whose per-frame steps only feed the picture: a world where
  // nothing is drawn (World::NothingDrawn) leaves it out of its lists.
  void SetPictureOnly(bool pictureOnly);

  // Which steps the concrete component overrides, so the world only walks the
  // components that have something to do in each step.
  enum Steps : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4 };
  uint8_t steps_ = kStart | kUpdate | kLateUpdate;
  const std::type_info* type_ = nullptr;  // the concrete class, for a component made from Component<T>
};

namespace detail {
std::string DemangledTypeName(const char* mangled);
template <class M>
struct MemberClass;
template <class C>
struct MemberClass<void (C::*)()> {
  using type = C;
};
}  // namespace detail

// A component class is made from Component<T> and is not derived from again:
// its copies are made as a T, and it is found by its exact type.
template <class T>
class Component : public Behaviour {
 public:
  Component() {
    static_assert(alignof(T) <= SmallBlockPool::kGranule, "components come from the small-block pool");
    type_ = &typeid(T);
    using Step = void (Behaviour::*)();
    steps_ = static_cast<uint8_t>((std::is_same_v<decltype(&T::Start), Step> ? 0 : kStart) |
                                  (std::is_same_v<decltype(&T::Update), Step> ? 0 : kUpdate) |
                                  (std::is_same_v<decltype(&T::LateUpdate), Step> ? 0 : kLateUpdate));
  }
  Component(const Component&) = default;
  std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  std::string_view TypeName() const override {
    static const std::string name = detail::DemangledTypeName(typeid(T).name());
    return name;
  }
};

// The component as a T, or null. A class made from Component<T> is matched by
// its exact type, a comparison of two pointers (every build links the program
// statically, so each class has one type_info); other classes (Collider, the
// base of the three volumes) go through dynamic_cast.
template <class T>
T* ComponentCast(Behaviour* b) {
  if constexpr (std::is_base_of_v<Component<std::remove_const_t<T>>, std::remove_const_t<T>>) {
    return b && b->type_ == &typeid(std::remove_const_t<T>) ? static_cast<T*>(b) : nullptr;
  } else {
    return dynamic_cast<T*>(b);
  }
}
template <class T>
const T* ComponentCast(const Behaviour* b) {
  return ComponentCast<const T>(const_cast<Behaviour*>(b));
}

// Builds an InvokeTable entry from a member function: Invokable<&Foo::Bar>("Bar").
template <auto Method>
constexpr InvokeEntry Invokable(std::string_view name) {
  using C = typename detail::MemberClass<decltype(Method)>::type;
  return InvokeEntry{name, [](Behaviour& b) { (static_cast<C&>(b).*Method)(); }};
}

}  // namespace gs
