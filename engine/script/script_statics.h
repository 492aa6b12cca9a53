// ScriptStatics: the game's process-wide state (static fields of game classes) that scripts read and
// write by name, as Static.StaticVariables.mGameState. The engine does not know the game: the game
// registers its statics from its own .cpp files with a static registrar, the way component types
// are registered:
//
//   KR_SCRIPT_STATIC("StaticVariables.mGameState", StaticVariables::mGameState);
//
// Like the type registry, the table is filled before main() and only read afterwards. A variable
// registered this way also gets back the value it had at registration whenever a script launches
// the game anew (a new process starts with fresh statics), so register it in the .cpp that defines
// it, after the definition.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace kr {

struct StaticAccessor {
  std::string name;  // "Class.field"; dots group names in scripts
  std::function<Value()> get;
  // Returns false with `error` set when the value does not fit. Null for read-only state.
  std::function<bool(const Value&, std::string& error)> set;
  // Gives the state its start value again (a launch). Null when it has none.
  std::function<void()> reset;
  std::type_index enumType = typeid(void);  // an enum-valued int: scripts see its names
  FieldKind kind = FieldKind::Int;          // how scripts convert values they assign
};

class ScriptStatics {
 public:
  static ScriptStatics& Global();

  void Add(StaticAccessor a);
  const StaticAccessor* Find(const std::string& name) const;
  // True when some registered name starts with `prefix` followed by a dot.
  bool IsGroup(const std::string& prefix) const;
  std::vector<std::string> Names() const;
  // Every reset in registration order.
  void ResetAll() const;

  // An accessor for a variable of static storage duration (`T*` outlives every script).
  template <class T>
  static StaticAccessor Variable(const std::string& name, T* var) {
    StaticAccessor a;
    a.name = name;
    a.kind = detail::KindOf<T>();
    a.enumType = detail::EnumTypeOf<T>();
    a.get = [var] { return detail::ToValue(*var); };
    a.set = [var](const Value& v, std::string& err) { return detail::FromValue(v, *var, err); };
    a.reset = [var, start = *var] { *var = start; };
    return a;
  }

 private:
  std::map<std::string, StaticAccessor> by_name_;
  std::vector<std::string> order_;
};

struct ScriptStaticRegistrar {
  explicit ScriptStaticRegistrar(StaticAccessor a) { ScriptStatics::Global().Add(std::move(a)); }
};

}  // namespace kr

#define KR_SCRIPT_STATIC(NAME, VAR)                                                       \
  static const ::kr::ScriptStaticRegistrar KR_CAT(kr_script_static_, __LINE__)(          \
      ::kr::ScriptStatics::Variable(NAME, &(VAR)))
