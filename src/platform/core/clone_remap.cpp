/*
 * Holds a per-thread pointer to the slot map of the copy under way and looks references up in it.
 * Scopes may nest, each restoring the map before it, so they must end in reverse order and each
 * map must outlive its scope. Outside a scope, or for a slot not in the map, the lookup gives
 * null.
 */
#include "platform/core/clone_remap.h"

#include "platform/core/object_ref.h"

namespace gs::detail {

namespace {
thread_local const CloneMap* g_active = nullptr;
}

CloneRemapScope::CloneRemapScope(const CloneMap& map) : previous_(g_active) { g_active = &map; }
CloneRemapScope::~CloneRemapScope() { g_active = previous_; }

GameObject* RemapDuringClone(const ObjectRef& ref) {
  if (!g_active || !ref) return nullptr;
  for (const auto& [slot, copy] : *g_active)
    if (slot == ref.slot()) return copy;
  return nullptr;
}

}  // namespace gs::detail
