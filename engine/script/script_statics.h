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
//
// A mutable static of a game class is declared in the class body through one macro that defines it
// and registers it at once, so none is left out of a launch's reset:
//
//   KR_STATIC(UIManager, std::string, present, "");
//   KR_INSTANCE_SLOT(GameManager, _instance, {.fill = kr::kAtStart});  // engine/core/instance_slot.h
//
// An event (a static with listeners) is no value: a launch drops its listeners, and scripts reach
// it through the static operations registered under its name (Static.Class.event.Add).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/instance_slot.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace kr {

class Engine;

struct StaticAccessor {
  std::string name;  // "Class.field"; dots group names in scripts
  // The running engine is given for state kept in its services (the preference store).
  std::function<Value(Engine&)> get;
  // Returns false with `error` set when the value does not fit. Null for read-only state.
  std::function<bool(Engine&, const Value&, std::string& error)> set;
  // Gives the state its start value again (a launch). Null when it has none.
  std::function<void()> reset;
  std::type_index enumType = typeid(void);  // an enum-valued int: scripts see its names
  FieldKind kind = FieldKind::Int;          // how scripts convert values they assign
  // A static operation (Static.AdManager.CloseAllactivepopups()) in place of state: its arguments
  // in order, and the call, which takes them as one list. Null for state.
  std::vector<ArgKind> args;
  std::vector<std::type_index> argEnums;
  bool hasResult = false;
  std::function<bool(const ValueList& args, Value& result, std::string& error)> call;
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
    if constexpr (requires { var->HasListeners(); }) {
      a.reset = [var] { *var = T{}; };
    } else {
      a.kind = detail::KindOf<T>();
      a.enumType = detail::EnumTypeOf<T>();
      a.get = [var](Engine&) { return detail::ToValue(*var); };
      a.set = [var](Engine&, const Value& v, std::string& err) { return detail::FromValue(v, *var, err); };
      a.reset = [var, start = *var] { *var = start; };
    }
    return a;
  }

  // A static function of the game, called by scripts with its arguments (a callback argument takes
  // a script function).
  template <class R, class... As>
  static StaticAccessor Operation(const std::string& name, R (*fn)(As...)) {
    StaticAccessor a;
    a.name = name;
    a.args = {detail::ArgKindOf<As>()...};
    a.argEnums = {detail::ArgEnumOf<As>()...};
    a.hasResult = !std::is_void_v<R>;
    a.call = [fn](const ValueList& l, Value& result, std::string& err) {
      return CallWith<R, As...>(fn, l, result, err, std::index_sequence_for<As...>{});
    };
    return a;
  }

  // Read-only state the game computes through the engine (`get(Engine&) -> V`), such as a static
  // property that looks its value up.
  template <class G>
  static StaticAccessor ReadOnly(const std::string& name, G get) {
    using V = std::remove_cvref_t<decltype(get(std::declval<Engine&>()))>;
    StaticAccessor a;
    a.name = name;
    a.kind = detail::KindOf<V>();
    a.enumType = detail::EnumTypeOf<V>();
    a.get = [get](Engine& e) { return detail::ToValue(get(e)); };
    return a;
  }

  // An accessor for state the game reads and writes through functions of the engine, such as a
  // static property on the preference store: `get(Engine&) -> V`, `set(Engine&, V)`. It has no
  // start value of its own (what it reads survives launches as the store does).
  template <class G, class S>
  static StaticAccessor Property(const std::string& name, G get, S set) {
    using V = std::remove_cvref_t<decltype(get(std::declval<Engine&>()))>;
    StaticAccessor a = ReadOnly(name, get);
    a.set = [set](Engine& e, const Value& v, std::string& err) {
      V value{};
      if (!detail::FromValue(v, value, err)) return false;
      set(e, value);
      return true;
    };
    return a;
  }

 private:
  template <class R, class... As, std::size_t... I>
  static bool CallWith(R (*fn)(As...), const ValueList& l, Value& result, std::string& err, std::index_sequence<I...>) {
    if (l.size() != sizeof...(As)) {
      err = "expected " + std::to_string(sizeof...(As)) + " arguments";
      return false;
    }
    std::tuple<std::remove_cvref_t<As>...> vals{};
    if (!detail::ArgsFrom<As...>(l, vals, err, std::index_sequence<I...>{})) return false;
    if constexpr (std::is_void_v<R>) fn(std::get<I>(vals)...);
    else result = detail::ToValue(fn(std::get<I>(vals)...));
    return true;
  }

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
// A static property read and written through the engine: KR_SCRIPT_STATIC_PROPERTY("C.name",
// [](kr::Engine& e) { ... }, [](kr::Engine& e, int v) { ... }).
#define KR_SCRIPT_STATIC_PROPERTY(NAME, GET, SET)                                          \
  static const ::kr::ScriptStaticRegistrar KR_CAT(kr_script_static_, __LINE__)(          \
      ::kr::ScriptStatics::Property(NAME, GET, SET))
// A read-only static property: KR_SCRIPT_STATIC_READ_ONLY("C.name", [](kr::Engine& e) { ... }).
#define KR_SCRIPT_STATIC_READ_ONLY(NAME, GET)                                              \
  static const ::kr::ScriptStaticRegistrar KR_CAT(kr_script_static_, __LINE__)(          \
      ::kr::ScriptStatics::ReadOnly(NAME, GET))
// A static operation: KR_SCRIPT_STATIC_OP("AdManager.CloseAllactivepopups", AdManager::CloseAllactivepopups).
#define KR_SCRIPT_STATIC_OP(NAME, FN)                                                     \
  static const ::kr::ScriptStaticRegistrar KR_CAT(kr_script_static_, __LINE__)(          \
      ::kr::ScriptStatics::Operation(NAME, &(FN)))

// KR_STATIC(CLASS, TYPE, NAME, start value): the mutable static CLASS::NAME, reachable as
// Static.CLASS.NAME and given its start value again at every launch. TYPE may not hold a comma.
#define KR_STATIC(CLASS, TYPE, NAME, ...)                                              \
  static inline TYPE NAME = __VA_ARGS__;                                               \
  static inline const ::kr::ScriptStaticRegistrar kr_static_##NAME {                   \
    ::kr::ScriptStatics::Variable(#CLASS "." #NAME, &NAME)                             \
  }
// KR_INSTANCE_SLOT(CLASS, NAME, {rule}): "the instance" of CLASS (engine/core/instance_slot.h),
// reachable as Static.CLASS.NAME and empty again at every launch.
#define KR_INSTANCE_SLOT(CLASS, NAME, ...)                                                  \
  static inline ::kr::InstanceSlot<CLASS> NAME{::kr::SlotRule __VA_ARGS__};                 \
  static inline const ::kr::ScriptStaticRegistrar kr_static_##NAME {                        \
    ::kr::ScriptStatics::Variable(#CLASS "." #NAME, static_cast<::kr::Ref<CLASS>*>(&NAME)) \
  }
