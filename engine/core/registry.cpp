/*
 * Stores component types and enums and answers lookups by name or C++ type; the detail helpers
 * turn Values into numbers, objects and components. A C++ type leads to its registered name and
 * then to the entry, so both kinds of lookup share one ComponentType. Field and operation lookups
 * climb through Base until a match or the end of the chain.
 */
#include "engine/core/registry.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kr {

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Quat: return "quat";
    case FieldKind::Color: return "color";
    case FieldKind::ObjectRef: return "object";
    case FieldKind::ComponentRef: return "component";
    case FieldKind::Asset: return "asset";
    case FieldKind::Event: return "event";
    case FieldKind::List: return "list";
    case FieldKind::Function: return "function";
  }
  return "?";
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    case ArgKind::Component: return "component";
    case ArgKind::Function: return "function";
  }
  return "?";
}

// When two names share a number, the one listed first wins.
bool EnumInfo::NameOf(int v, std::string& out) const {
  for (auto& [n, x] : values)
    if (x == v) { out = n; return true; }
  return false;
}

bool EnumInfo::ValueOf(const std::string& n, int& out) const {
  for (auto& [name, x] : values)
    if (name == n) { out = x; return true; }
  return false;
}

// The registry is built on first use, so registrars in different source files can run in any
// order.
TypeRegistry& TypeRegistry::Global() {
  // Filled by static registrars before main(), read-only afterwards.
  static TypeRegistry r;
  return r;
}

// A second type under the same name replaces the first entry, and both C++ types then lead to the
// newer one. Map nodes stay put, so pointers handed out survive later additions under other names.
void TypeRegistry::Add(ComponentType t) {
  name_of_[t.type] = t.name;
  std::string n = t.name;
  by_name_[n] = std::move(t);
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo e) { enums_[type] = std::move(e); }

const ComponentType* TypeRegistry::Find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index t) const {
  auto it = name_of_.find(t);
  return it == name_of_.end() ? nullptr : Find(it->second);
}

// Looks up the exact runtime class: an object of an unregistered subclass gives null, even when
// its base is registered.
const ComponentType* TypeRegistry::TypeOf(const Component& c) const { return Find(std::type_index(typeid(c))); }

// void marks a type with no base; a base that was never registered also gives null and ends the
// climb there.
const ComponentType* TypeRegistry::Base(const ComponentType& t) const {
  if (t.base == std::type_index(typeid(void))) return nullptr;
  return Find(t.base);
}

const FieldInfo* TypeRegistry::FindField(const ComponentType& t, const std::string& name) const {
  // The derived type is searched first, so its field hides a base field of the same name.
  for (const ComponentType* c = &t; c; c = Base(*c))
    for (auto& f : c->fields)
      if (f.name == name) return &f;
  return nullptr;
}

const OpInfo* TypeRegistry::FindOp(const ComponentType& t, const std::string& name) const {
  for (const ComponentType* c = &t; c; c = Base(*c))
    for (auto& o : c->ops)
      if (o.name == name) return &o;
  return nullptr;
}

const EnumInfo* TypeRegistry::Enum(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (auto& [n, t] : by_name_) out.push_back(&t);
  return out;
}

namespace detail {

bool NumberFrom(const Value& v, double& out, std::string& err) {
  if (v.ToNumber(out)) return true;
  err = std::string("expected a number, got ") + v.KindName();
  return false;
}

// Null means either another kind of value or a reference whose target is gone; ArgFrom checks the
// kind again to tell them apart.
Component* ComponentFrom(const Value& v) {
  if (v.Is<Ref<Component>>()) return v.As<Ref<Component>>().Get();
  return nullptr;
}

Object* ObjectFrom(const Value& v) {
  if (v.Is<Ref<Object>>()) return v.As<Ref<Object>>().Get();
  if (v.Is<Ref<Component>>()) {
    Component* c = v.As<Ref<Component>>().Get();
    return c ? &c->GetObject() : nullptr;
  }
  return nullptr;
}

// isInstance tests by dynamic_cast, so subclasses of t match too; an unregistered t matches
// nothing.
bool ComponentMatches(const Component& c, std::type_index t) {
  const ComponentType* ct = TypeRegistry::Global().Find(t);
  return ct && ct->isInstance && ct->isInstance(c);
}

}  // namespace detail
}  // namespace kr
