/*
 * Keeps a component's switches and tells the world when a change affects what it has to call. Each
 * setter returns early when nothing changes; otherwise it updates the flag and has the per-frame
 * lists brought up to date through Relist. Coroutines and delayed calls are passed to the world,
 * with this component as their owner, so they need an attached component.
 */
#include "platform/core/behaviour.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

World& Behaviour::world() const { return owner_->GetWorld(); }

// A component that was never attached has no owner and counts as destroyed.
bool Behaviour::IsDestroyed() const { return !owner_ || owner_->IsDestroyed(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Read before the flag changes, to compare with the state after RefreshLive. Enabling a
  // component on an inactive object leaves it not live both times, so no Start is queued.
  const bool wasOn = IsActiveAndEnabled();
  enabled_ = enabled;
  if (owner_) owner_->NoteChange();
  RefreshLive();
  if (!owner_ || owner_->IsTemplate()) return;
  if (wasOn && !enabled) world().OnBehaviourSwitchedOff(*this);
  if (!wasOn && IsActiveAndEnabled()) world().QueueStart(*this);
}

// Recomputes the cached flag from the component's own switch and its object's state; the lists are
// touched only if the result differs.
void Behaviour::RefreshLive() {
  const bool live = enabled_ && owner_ && owner_->ActiveInHierarchy();
  if (live == live_) return;
  live_ = live;
  Relist();
}

void Behaviour::Relist() {
  // Only a started component of the live scene can be in a frame's lists.
  if (started_ && owner_ && !owner_->IsTemplate()) world().Relist(*this);
}

void Behaviour::SetIdle(bool idle) {
  if (idle_ == idle) return;
  idle_ = idle;
  Relist();
}

void Behaviour::SetPictureOnly(bool pictureOnly) {
  if (pictureOnly_ == pictureOnly) return;
  pictureOnly_ = pictureOnly;
  Relist();
}

std::string Behaviour::DisplayText() const {
  return (owner_ ? owner_->name : std::string()) + " (" + std::string(TypeName()) + ")";
}

TaskHandle Behaviour::StartCoroutine(Task task) { return world().Tasks().Start(*this, std::move(task)); }

void Behaviour::StopCoroutine(TaskHandle& handle) { world().Tasks().Stop(handle); }

void Behaviour::StopAllCoroutines() { world().Tasks().StopAllOf(this); }

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
  world().ScheduleInvoke(*this, method, delaySeconds);
}

namespace detail {
std::string DemangledTypeName(const char* mangled) {
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && plain) ? plain : mangled;
  // __cxa_demangle returns a malloc'ed buffer, already copied into `name`; on failure it is null,
  // which free accepts.
  std::free(plain);
  // Keeps what follows the last "::", so "gs::Foo" becomes "Foo".
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}
}  // namespace detail

}  // namespace gs
