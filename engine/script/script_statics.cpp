/*
 * Keeps named accessors in an ordered by-name table for lookup, plus a list of names in
 * registration order that drives listing and resetting.
 */
#include "engine/script/script_statics.h"

namespace kr {

ScriptStatics& ScriptStatics::Global() {
  // Filled by static registrars before main(), read-only afterwards (like TypeRegistry::Global).
  static ScriptStatics s;
  return s;
}

void ScriptStatics::Add(StaticAccessor a) {
  std::string n = a.name;
  // Adding a name again replaces its accessor but keeps its first place in the order.
  if (!by_name_.count(n)) order_.push_back(n);
  by_name_[n] = std::move(a);
}

const StaticAccessor* ScriptStatics::Find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

bool ScriptStatics::IsGroup(const std::string& prefix) const {
  std::string p = prefix + ".";
  // The first name not below "Foo." starts with "Foo." if any name does, so one probe is enough;
  // "Foobar" does not make "Foo" a group.
  auto it = by_name_.lower_bound(p);
  return it != by_name_.end() && it->first.compare(0, p.size(), p) == 0;
}

std::vector<std::string> ScriptStatics::Names() const { return order_; }

void ScriptStatics::ResetAll() const {
  for (const auto& n : order_)
    if (const auto& a = by_name_.at(n); a.reset) a.reset();
}

}  // namespace kr
