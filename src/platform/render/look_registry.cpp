/*
 * Keeps looks in a list whose indices are their kinds, and resolves names and aliases to them by
 * linear search. The constructor adds the standard looks before any caller can add one, and
 * nothing is ever removed, so a kind stays valid.
 */
#include "platform/render/look_registry.h"

#include "platform/core/log.h"
#include "platform/render/standard_looks.h"

namespace gs {

LookRegistry::LookRegistry() { AddStandardLooks(*this); }

int LookRegistry::Lookup(std::string_view name) const {
  for (const Name& n : names_)
    if (n.name == name) return n.kind;
  return -1;
}

int LookRegistry::Register(Look look) {
  if (const int known = Lookup(look.name); known >= 0) {
    if (looks_[static_cast<size_t>(known)].shading != look.shading)
      DebugLog("Renderer: look \"" + look.name + "\" is registered already; the first one stands");
    return known;
  }
  const int kind = Count();
  // The name is copied before the look is moved from. Growing looks_ can invalidate references
  // obtained from Get.
  names_.push_back({look.name, kind});
  looks_.push_back(std::move(look));
  return kind;
}

bool LookRegistry::Alias(std::string alias, std::string_view name) {
  const int kind = Lookup(name);
  if (kind < 0 || Lookup(alias) >= 0) return false;
  names_.push_back({std::move(alias), kind});
  return true;
}

int LookRegistry::Find(std::string_view name) const {
  const int kind = Lookup(name);
  return kind < 0 ? 0 : kind;
}

bool LookRegistry::Has(std::string_view name) const { return Lookup(name) >= 0; }

}  // namespace gs
