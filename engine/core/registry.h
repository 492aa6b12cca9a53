// Type registry: every component type with its fields and operations, by their own names.
// Scene files, scripts, scheduled calls by name and error messages all read it.
//
// Registration sits beside the class, in its .cpp file. A field or operation is named by its
// member, so the name scripts and scene files use cannot drift from the code:
//
//   KR_REGISTER_COMPONENT(GameManager) {
//     KR_FIELD(playerHealth);
//     KR_OP(OnButtonClick);
//   }
//
// A run of members registers in one statement, in the order given (KR_FIELDS, KR_REQUIRED_FIELDS,
// KR_OPS); a member with an option of its own keeps its own KR_FIELD line, and a field whose setter
// checks the value names it (KR_CHECKED_FIELD(course, SetCourse)):
//
//   KR_REGISTER_COMPONENT(VehicleController) {
//     KR_REQUIRED_FIELDS(topCharacters, obj_Fire);
//     KR_FIELD(onAirTime).Passes(kr::ArgKind::Float);
//     KR_OPS(InstantiateCar, BoosterActivated);
//   }
//
// The block may name private members when the class opens with KR_REGISTRY_ACCESS
// (engine/core/registry_access.h). An overloaded operation is picked by a cast and spelled out:
// t.Op("ShowMenu", static_cast<void (MenuManager::*)(int)>(&MenuManager::ShowMenu)).
//
// A reference field the behaviour cannot do without is marked required (the content check reports
// a shipped object that leaves it unset); templates the type's own code instantiates by path are
// declared, so the content check knows what reaches the game through them:
//
//   KR_REGISTER_COMPONENT(CourseBuilder) {
//     KR_FIELD(obj_Finish).Required();
//     t.Instantiates({"templates/course/checkpoint_gate.json"});
//   }
//
// Enumerations used in fields are registered once with their names (KR_REGISTER_ENUM).
// The registry is filled by static registrars before main() and only read afterwards.
#pragma once

#include <array>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/value.h"

namespace kr {

class Component;
class Object;
struct ComponentType;

// Function: a callback handed to an operation (no field holds one).
enum class FieldKind { Int, Float, Bool, String, Enum, Vec2, Vec3, Quat, Color, ObjectRef, ComponentRef, Asset, Event, List, Function };
const char* FieldKindName(FieldKind k);

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  bool NameOf(int v, std::string& out) const;
  bool ValueOf(const std::string& n, int& out) const;
};

// Function: a callback (std::function<void(...)>) that the operation keeps or calls; Component: a
// component reference or null.
enum class ArgKind { None, Int, Float, Bool, String, Object, Component, Function };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elem = FieldKind::Int;        // element kind of a List
  std::type_index refType = typeid(void);  // component type of a ComponentRef (or of List elements)
  std::type_index enumType = typeid(void);
  // The behaviour reads it and has nothing to do without it: a shipped object must set it.
  bool required = false;
  // An event field: the kind of value it passes to entries wired without an argument.
  ArgKind eventArg = ArgKind::None;
  std::function<Value(Component&)> get;
  // Returns false with `error` set when the value does not fit the field.
  std::function<bool(Component&, const Value&, std::string& error)> set;
};

const char* ArgKindName(ArgKind k);

using NoArgMethod = void (Component::*)();

struct OpInfo {
  std::string name;
  // The argument of a one-argument operation; None for none and for several (see args).
  ArgKind arg = ArgKind::None;
  // Every argument in order (empty for none). An operation of two or more arguments takes its
  // arguments as one list Value; scene files wire only operations of at most one.
  std::vector<ArgKind> args;
  std::vector<std::type_index> argEnums;  // the enum type of each enum-valued argument, else void
  bool hasResult = false;
  NoArgMethod noArg = nullptr;  // set for operations without argument or result (scheduled calls)
  std::function<bool(Component&, const Value& arg, Value& result, std::string& error)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index base = typeid(void);  // a registered base class whose fields and ops are inherited
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::uint32_t hooks = 0;                              // per-frame hooks the class overrides
  std::function<bool(const Component&)> isInstance;     // true for this type and its subclasses
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // "game" for types registered in the game library (it defines KR_COMPONENT_ORIGIN), else "engine".
  std::string origin;
  // Template files (content paths) the type's code instantiates by path, not through a field.
  std::vector<std::string> instantiates;
  // Component types (registered names) the type's code adds to objects it builds: they are placed
  // wherever this type is.
  std::vector<std::string> adds;
};

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  void Add(ComponentType t);
  void AddEnum(std::type_index type, EnumInfo e);

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index t) const;
  const ComponentType* TypeOf(const Component& c) const;  // most derived registered type
  // Field and op lookups walk the base chain.
  const FieldInfo* FindField(const ComponentType& t, const std::string& name) const;
  const OpInfo* FindOp(const ComponentType& t, const std::string& name) const;
  const ComponentType* Base(const ComponentType& t) const;
  const EnumInfo* Enum(std::type_index t) const;
  std::vector<const ComponentType*> All() const;

 private:
  std::map<std::string, ComponentType> by_name_;
  std::map<std::type_index, std::string> name_of_;
  std::map<std::type_index, EnumInfo> enums_;
};

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using type = T; };
// A fixed-size array reads as a list and takes only a list of its own length.
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {
  using type = T;
  static constexpr std::size_t size = N;
};

// A callback argument: std::function<void(As...)>.
template <class T> struct IsCallback : std::false_type {};
template <class... As> struct IsCallback<std::function<void(As...)>> : std::true_type {
  static constexpr std::size_t arity = sizeof...(As);
};

template <class M>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_enum_v<M>) return FieldKind::Enum;
  else if constexpr (std::is_integral_v<M>) return FieldKind::Int;
  else if constexpr (std::is_floating_point_v<M>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Quat;
  else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<M, AssetRef>) return FieldKind::Asset;
  else if constexpr (std::is_same_v<M, EventList>) return FieldKind::Event;
  else if constexpr (std::is_same_v<M, SceneLoadHandle>) return FieldKind::Float;  // its progress
  else if constexpr (std::is_same_v<M, Ref<Object>>) return FieldKind::ObjectRef;
  else if constexpr (IsRef<M>::value) return FieldKind::ComponentRef;
  else if constexpr (IsVector<M>::value || IsArray<M>::value) return FieldKind::List;
  else static_assert(sizeof(M) == 0, "unsupported field type");
}

template <class M>
std::type_index RefTypeOf() {
  if constexpr (IsRef<M>::value && !std::is_same_v<M, Ref<Object>>) return typeid(typename IsRef<M>::type);
  else if constexpr (IsVector<M>::value) return RefTypeOf<typename IsVector<M>::type>();
  else if constexpr (IsArray<M>::value) return RefTypeOf<typename IsArray<M>::type>();
  else return typeid(void);
}
template <class M>
std::type_index EnumTypeOf() {
  if constexpr (std::is_enum_v<M>) return typeid(M);
  else if constexpr (IsVector<M>::value) return EnumTypeOf<typename IsVector<M>::type>();
  else if constexpr (IsArray<M>::value) return EnumTypeOf<typename IsArray<M>::type>();
  else return typeid(void);
}

// Conversions between C++ member values and Values. FromValue returns false with an error text.
template <class M> Value ToValue(const M& m);
template <class M> bool FromValue(const Value& v, M& out, std::string& err);

bool NumberFrom(const Value& v, double& out, std::string& err);
Component* ComponentFrom(const Value& v);
Object* ObjectFrom(const Value& v);
bool ComponentMatches(const Component& c, std::type_index t);

template <class M>
Value ToValue(const M& m) {
  if constexpr (std::is_same_v<M, bool>) return Value(m);
  else if constexpr (std::is_enum_v<M>) return Value((long long)m);
  else if constexpr (std::is_integral_v<M>) return Value((long long)m);
  else if constexpr (std::is_floating_point_v<M>) return Value(double(m));
  else if constexpr (std::is_same_v<M, EventList>) {
    // The wired calls as [target, op, arg] triples (listeners added by code are not data).
    ValueList l;
    for (const auto& c : m.calls) l.push_back(Value(ValueList{Value(c.target), Value(c.op), c.arg}));
    return Value(std::move(l));
  }
  // A background load reads as its progress (0 to 1), null while none runs.
  else if constexpr (std::is_same_v<M, SceneLoadHandle>) return m.Valid() ? Value(double(m.Progress())) : Value();
  else if constexpr (std::is_same_v<M, Ref<Object>>) return Value(m);
  else if constexpr (IsRef<M>::value) return Value(Ref<Component>(m.Get()));
  else if constexpr (IsVector<M>::value || IsArray<M>::value) {
    ValueList l;
    l.reserve(m.size());
    for (const auto& e : m) l.push_back(ToValue(e));
    return Value(std::move(l));
  } else return Value(m);
}

template <class M>
bool FromValue(const Value& v, M& out, std::string& err) {
  if constexpr (std::is_same_v<M, bool>) {
    if (!v.Is<bool>()) { err = std::string("expected a bool, got ") + v.KindName(); return false; }
    out = v.As<bool>();
    return true;
  } else if constexpr (std::is_enum_v<M> || std::is_integral_v<M>) {
    if (!v.Is<long long>()) { err = std::string("expected an integer, got ") + v.KindName(); return false; }
    out = static_cast<M>(v.As<long long>());
    return true;
  } else if constexpr (std::is_floating_point_v<M>) {
    double d;
    if (!NumberFrom(v, d, err)) return false;
    out = static_cast<M>(d);
    return true;
  } else if constexpr (std::is_same_v<M, EventList>) {
    err = "event lists are wired by the scene loader";
    return false;
  } else if constexpr (std::is_same_v<M, SceneLoadHandle>) {
    err = "a background load is started by the game, not assigned";
    return false;
  } else if constexpr (std::is_same_v<M, Ref<Object>>) {
    if (v.IsNull()) { out = nullptr; return true; }
    if (!v.Is<Ref<Object>>()) { err = std::string("expected an object reference, got ") + v.KindName(); return false; }
    out = v.As<Ref<Object>>();
    return true;
  } else if constexpr (IsRef<M>::value) {
    using C = typename IsRef<M>::type;
    if (v.IsNull()) { out = nullptr; return true; }
    Component* c = ComponentFrom(v);
    if (!c) { err = std::string("expected a component reference, got ") + v.KindName(); return false; }
    auto* typed = dynamic_cast<C*>(c);
    if (!typed) { err = "the referenced component is of another type"; return false; }
    out = Ref<C>(typed);
    return true;
  } else if constexpr (IsVector<M>::value) {
    if (!v.Is<ValueList>()) { err = std::string("expected a list, got ") + v.KindName(); return false; }
    M tmp;
    const auto& l = v.As<ValueList>();
    tmp.resize(l.size());
    for (std::size_t i = 0; i < l.size(); ++i) {
      typename IsVector<M>::type e{};
      if (!FromValue(l[i], e, err)) { err = "element " + std::to_string(i) + ": " + err; return false; }
      tmp[i] = std::move(e);
    }
    out = std::move(tmp);
    return true;
  } else if constexpr (IsArray<M>::value) {
    if (!v.Is<ValueList>()) { err = std::string("expected a list, got ") + v.KindName(); return false; }
    const auto& l = v.As<ValueList>();
    if (l.size() != IsArray<M>::size) {
      err = "expected a list of " + std::to_string(IsArray<M>::size) + " values, got " + std::to_string(l.size());
      return false;
    }
    M tmp{};
    for (std::size_t i = 0; i < l.size(); ++i)
      if (!FromValue(l[i], tmp[i], err)) { err = "element " + std::to_string(i) + ": " + err; return false; }
    out = tmp;
    return true;
  } else {
    if constexpr (std::is_same_v<M, Vec3> || std::is_same_v<M, Vec2> || std::is_same_v<M, Quat> ||
                  std::is_same_v<M, Color> || std::is_same_v<M, std::string> || std::is_same_v<M, AssetRef>) {
      if (!v.Is<M>()) { err = std::string("expected another kind, got ") + v.KindName(); return false; }
      out = v.As<M>();
      return true;
    } else {
      static_assert(sizeof(M) == 0, "unsupported field type");
    }
  }
}

// Hands an operation's outcome back: nothing, a timed routine started on the component (operations
// that are routines run as the game starts them), or a result value.
template <class R, class Call>
void Deliver(Component& c, Value& result, Call&& call) {
  if constexpr (std::is_void_v<R>) call();
  else if constexpr (std::is_same_v<R, Routine>) c.StartRoutine(call());
  else result = ToValue(call());
}
template <class R> constexpr bool HasResult() { return !std::is_void_v<R> && !std::is_same_v<R, Routine>; }
template <class A> std::type_index ArgEnumOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_enum_v<D>) return typeid(D);
  else return typeid(void);
}

template <class A> constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, Object*>) return ArgKind::Object;
  else if constexpr (std::is_same_v<D, Component*>) return ArgKind::Component;
  else if constexpr (IsCallback<D>::value) return ArgKind::Function;
  else static_assert(sizeof(D) == 0, "operation argument must be int, float, bool, string, Object*, Component* or a callback");
}

// The C++ callback an operation receives for a Callback value: each call hands its arguments over
// as Values, in order.
template <class... As>
std::function<void(As...)> CallbackFrom(Callback cb) {
  return [cb = std::move(cb)](As... a) { cb(ValueList{ToValue(std::remove_cvref_t<As>(a))...}); };
}
template <class... As>
void AssignCallback(const Callback& cb, std::function<void(As...)>& out) {
  out = CallbackFrom<As...>(cb);
}

template <class A>
bool ArgFrom(const Value& v, std::remove_cvref_t<A>& out, std::string& err) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, Object*>) {
    out = ObjectFrom(v);
    // A null reference (a script's nil) is no object, not a wrong kind.
    if (!out && !v.IsNull() && !v.Is<Ref<Object>>()) { err = "expected an object"; return false; }
    return true;
  } else if constexpr (std::is_same_v<D, Component*>) {
    out = ComponentFrom(v);
    if (!out && !v.IsNull() && !v.Is<Ref<Component>>()) { err = "expected a component"; return false; }
    return true;
  } else if constexpr (IsCallback<D>::value) {
    // Nothing (nil) is no callback: the operation sees an empty function.
    if (v.IsNull()) { out = nullptr; return true; }
    if (!v.Is<Callback>()) { err = std::string("expected a function, got ") + v.KindName(); return false; }
    AssignCallback(v.As<Callback>(), out);
    return true;
  } else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) {
    double d;
    if (!NumberFrom(v, d, err)) return false;
    if (d != (double)(long long)d) { err = "expected an integer"; return false; }
    out = static_cast<D>((long long)d);
    return true;
  } else if constexpr (std::is_enum_v<D>) {
    double d;
    if (!NumberFrom(v, d, err)) return false;
    out = static_cast<D>((long long)d);
    return true;
  } else {
    return FromValue(v, out, err);
  }
}

// Every argument of a list into its parameter's type, in order; the first that does not convert
// names its position in `err`. `l` holds exactly one value a parameter.
template <class... As, std::size_t... I>
bool ArgsFrom(const ValueList& l, std::tuple<std::remove_cvref_t<As>...>& vals, std::string& err,
              std::index_sequence<I...>) {
  bool ok = true;
  (
      [&] {
        if (ok && !ArgFrom<As>(l[I], std::get<I>(vals), err)) {
          err = "argument " + std::to_string(I + 1) + ": " + err;
          ok = false;
        }
      }(),
      ...);
  return ok;
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(t) {}

  template <class M>
  TypeBuilder& Field(const std::string& name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = detail::KindOf<M>();
    if constexpr (detail::IsVector<M>::value) f.elem = detail::KindOf<typename detail::IsVector<M>::type>();
    f.refType = detail::RefTypeOf<M>();
    f.enumType = detail::EnumTypeOf<M>();
    f.get = [member](Component& c) { return detail::ToValue(static_cast<T&>(c).*member); };
    if constexpr (std::is_same_v<M, EventList>) {
      f.set = [member](Component& c, const Value& v, std::string& err) {
        // The scene loader hands a list of (target, op, arg) triples: [Ref<Component>, op, arg].
        if (!v.Is<ValueList>()) { err = "expected a list of calls"; return false; }
        EventList& ev = static_cast<T&>(c).*member;
        ev.calls.clear();
        for (const Value& e : v.As<ValueList>()) {
          if (!e.Is<ValueList>() || e.As<ValueList>().size() != 3) { err = "bad call entry"; return false; }
          const auto& t = e.As<ValueList>();
          EventCall call;
          call.target = Ref<Component>(detail::ComponentFrom(t[0]));
          call.op = t[1].Is<std::string>() ? t[1].As<std::string>() : std::string();
          call.arg = t[2];
          ev.calls.push_back(std::move(call));
        }
        return true;
      };
    } else {
      f.set = [member](Component& c, const Value& v, std::string& err) {
        return detail::FromValue(v, static_cast<T&>(c).*member, err);
      };
    }
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // A field whose setter checks the value: a false from `setter`, with the error set, refuses it,
  // so the scene load fails naming the field.
  template <class M>
  TypeBuilder& CheckedField(const std::string& name, M T::*member, bool (T::*setter)(const M&, std::string&)) {
    Field(name, member);
    t_.fields.back().set = [setter](Component& c, const Value& v, std::string& err) {
      M m{};
      if (!detail::FromValue(v, m, err)) return false;
      return (static_cast<T&>(c).*setter)(m, err);
    };
    return *this;
  }

  // A field backed by a getter and a setter (a property).
  template <class M>
  TypeBuilder& Property(const std::string& name, M (T::*getter)() const, void (T::*setter)(M)) {
    FieldInfo f;
    f.name = name;
    using D = std::remove_cvref_t<M>;
    f.kind = detail::KindOf<D>();
    if constexpr (detail::IsVector<D>::value) f.elem = detail::KindOf<typename detail::IsVector<D>::type>();
    f.refType = detail::RefTypeOf<D>();
    f.enumType = detail::EnumTypeOf<D>();
    f.get = [getter](Component& c) { return detail::ToValue((static_cast<T&>(c).*getter)()); };
    f.set = [setter](Component& c, const Value& v, std::string& err) {
      std::remove_cvref_t<M> m{};
      if (!detail::FromValue(v, m, err)) return false;
      (static_cast<T&>(c).*setter)(m);
      return true;
    };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R>
  TypeBuilder& Op(const std::string& name, R (T::*fn)()) {
    OpInfo o;
    o.name = name;
    o.arg = ArgKind::None;
    o.hasResult = detail::HasResult<R>();
    if constexpr (std::is_void_v<R>) o.noArg = static_cast<NoArgMethod>(fn);
    o.call = [fn](Component& c, const Value&, Value& result, std::string&) {
      detail::Deliver<R>(c, result, [&] { return (static_cast<T&>(c).*fn)(); });
      return true;
    };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  // A const query (IsPlaying and the like).
  template <class R>
  TypeBuilder& Op(const std::string& name, R (T::*fn)() const) {
    OpInfo o;
    o.name = name;
    o.arg = ArgKind::None;
    o.hasResult = detail::HasResult<R>();
    o.call = [fn](Component& c, const Value&, Value& result, std::string&) {
      detail::Deliver<R>(c, result, [&] { return (static_cast<const T&>(c).*fn)(); });
      return true;
    };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  template <class R, class A>
  TypeBuilder& Op(const std::string& name, R (T::*fn)(A)) {
    OpInfo o;
    o.name = name;
    o.arg = detail::ArgKindOf<A>();
    o.args = {o.arg};
    o.argEnums = {detail::ArgEnumOf<A>()};
    o.hasResult = detail::HasResult<R>();
    o.call = [fn](Component& c, const Value& arg, Value& result, std::string& err) {
      std::remove_cvref_t<A> a{};
      if (!detail::ArgFrom<A>(arg, a, err)) return false;
      detail::Deliver<R>(c, result, [&] { return (static_cast<T&>(c).*fn)(a); });
      return true;
    };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  // An operation of two or more arguments; callers pass them as one list.
  template <class R, class A1, class A2, class... More>
  TypeBuilder& Op(const std::string& name, R (T::*fn)(A1, A2, More...)) {
    OpInfo o;
    o.name = name;
    o.args = {detail::ArgKindOf<A1>(), detail::ArgKindOf<A2>(), detail::ArgKindOf<More>()...};
    o.argEnums = {detail::ArgEnumOf<A1>(), detail::ArgEnumOf<A2>(), detail::ArgEnumOf<More>()...};
    o.hasResult = detail::HasResult<R>();
    o.call = [fn](Component& c, const Value& arg, Value& result, std::string& err) {
      return CallWithList<R, A1, A2, More...>(c, fn, arg, result, err, std::index_sequence_for<A1, A2, More...>{});
    };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  template <class R, class... As, class Fn, std::size_t... I>
  static bool CallWithList(Component& c, Fn fn, const Value& arg, Value& result, std::string& err,
                           std::index_sequence<I...>) {
    constexpr std::size_t n = sizeof...(As);
    if (!arg.Is<ValueList>() || arg.As<ValueList>().size() != n) {
      err = "expected " + std::to_string(n) + " arguments";
      return false;
    }
    const auto& l = arg.As<ValueList>();
    std::tuple<std::remove_cvref_t<As>...> vals{};
    if (!detail::ArgsFrom<As...>(l, vals, err, std::index_sequence<I...>{})) return false;
    detail::Deliver<R>(c, result, [&] { return (static_cast<T&>(c).*fn)(std::get<I>(vals)...); });
    return true;
  }

  // Inherit the fields and operations of a registered base class.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    t_.base = typeid(B);
    return *this;
  }

  // Marks the field registered last as required (see FieldInfo::required).
  TypeBuilder& Required() {
    t_.fields.back().required = true;
    return *this;
  }
  // The last field is an event that passes a value of kind `k` to the entries wired without an
  // argument (EventList::Invoke(log, value)); scene files may then wire operations taking one.
  TypeBuilder& Passes(ArgKind k) {
    t_.fields.back().eventArg = k;
    return *this;
  }

  // Declares templates this type's code instantiates by their content path.
  TypeBuilder& Instantiates(std::initializer_list<const char*> templates) {
    for (const char* p : templates) t_.instantiates.emplace_back(p);
    return *this;
  }

  // Declares component types this type's code adds to the objects it builds.
  TypeBuilder& Adds(std::initializer_list<const char*> types) {
    for (const char* n : types) t_.adds.emplace_back(n);
    return *this;
  }

  // An abstract type cannot be created from a scene file.
  TypeBuilder& Abstract() {
    t_.create = nullptr;
    return *this;
  }

 private:
  ComponentType& t_;
};

template <class T>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, const char* origin, void (*build)(TypeBuilder<T>&)) {
    ComponentType t;
    t.name = name;
    t.origin = origin;
    t.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    t.hooks = detail::HookMaskOf<T>();
    TypeBuilder<T> b(t);
    build(b);
    TypeRegistry::Global().Add(std::move(t));
  }
};

template <class E>
struct EnumRegistrar {
  EnumRegistrar(const char* name, std::vector<std::pair<std::string, int>> values) {
    EnumInfo e;
    e.name = name;
    e.values = std::move(values);
    TypeRegistry::Global().AddEnum(typeid(E), std::move(e));
  }
};

}  // namespace kr

// The game library compiles with KR_COMPONENT_ORIGIN="game" (game/CMakeLists.txt).
#ifndef KR_COMPONENT_ORIGIN
#define KR_COMPONENT_ORIGIN "engine"
#endif

#define KR_CAT_(a, b) a##b
#define KR_CAT(a, b) KR_CAT_(a, b)

// Registers component type T under its own (unqualified) name. The block is the body of
// KrRegistration<T>::Build, a friend of every class that opens with KR_REGISTRY_ACCESS; the
// primary template is declared again in the namespace the block sits in, which is the class's own.
#define KR_REGISTER_COMPONENT(T) KR_REGISTER_COMPONENT_AS(T, #T)
#define KR_REGISTER_COMPONENT_AS(T, NAME)                                                             \
  template <class>                                                                                   \
  struct KrRegistration;                                                                             \
  template <>                                                                                        \
  struct KrRegistration<T> {                                                                         \
    using Self = T;                                                                                  \
    static void Build(::kr::TypeBuilder<T>& t);                                                      \
  };                                                                                                 \
  static const ::kr::ComponentRegistrar<T> KR_CAT(kr_registrar_, __LINE__)(NAME, KR_COMPONENT_ORIGIN, \
                                                                           &KrRegistration<T>::Build); \
  void KrRegistration<T>::Build([[maybe_unused]] ::kr::TypeBuilder<T>& t)

// Inside a registration block: the member `m` registered under its own name.
#define KR_FIELD(m) t.Field(#m, &Self::m)
#define KR_OP(m) t.Op(#m, &Self::m)
// A field set through `setter`, which checks the value (TypeBuilder::CheckedField).
#define KR_CHECKED_FIELD(m, setter) t.CheckedField(#m, &Self::m, &Self::setter)

// A run of members in one statement, each under its own name and in the order given:
//   KR_REQUIRED_FIELDS(PopUp, CloseBtn);  KR_FIELDS(slideSpeed, crashSpeed);  KR_OPS(Close, IsOpen);
// A member with an option of its own (.Passes) or an overloaded operation keeps its own line.
#define KR_FIELDS(...) t KR_FOR_EACH(KR_FIELD_LINK_, __VA_ARGS__)
#define KR_REQUIRED_FIELDS(...) t KR_FOR_EACH(KR_REQUIRED_FIELD_LINK_, __VA_ARGS__)
#define KR_OPS(...) t KR_FOR_EACH(KR_OP_LINK_, __VA_ARGS__)
#define KR_FIELD_LINK_(m) .Field(#m, &Self::m)
#define KR_REQUIRED_FIELD_LINK_(m) .Field(#m, &Self::m).Required()
#define KR_OP_LINK_(m) .Op(#m, &Self::m)

// KR_FOR_EACH(F, a, b, c) expands to F(a) F(b) F(c), for up to 256 arguments: each rescan level
// of KR_EXPAND_ lets the deferred KR_FOR_EACH_AGAIN_ take one more step.
#define KR_FOR_EACH(F, ...) __VA_OPT__(KR_EXPAND_(KR_FOR_EACH_STEP_(F, __VA_ARGS__)))
#define KR_FOR_EACH_STEP_(F, a, ...) F(a) __VA_OPT__(KR_FOR_EACH_AGAIN_ KR_PARENS_(F, __VA_ARGS__))
#define KR_FOR_EACH_AGAIN_() KR_FOR_EACH_STEP_
#define KR_PARENS_ ()
#define KR_EXPAND_(...) KR_EXPAND4_(KR_EXPAND4_(KR_EXPAND4_(KR_EXPAND4_(__VA_ARGS__))))
#define KR_EXPAND4_(...) KR_EXPAND3_(KR_EXPAND3_(KR_EXPAND3_(KR_EXPAND3_(__VA_ARGS__))))
#define KR_EXPAND3_(...) KR_EXPAND2_(KR_EXPAND2_(KR_EXPAND2_(KR_EXPAND2_(__VA_ARGS__))))
#define KR_EXPAND2_(...) KR_EXPAND1_(KR_EXPAND1_(KR_EXPAND1_(KR_EXPAND1_(__VA_ARGS__))))
#define KR_EXPAND1_(...) __VA_ARGS__

// KR_REGISTER_ENUM(eGameState, {{"None", 0}, {"Play", 1}})
#define KR_REGISTER_ENUM(E, ...) \
  static const ::kr::EnumRegistrar<E> KR_CAT(kr_enum_registrar_, __LINE__)(#E, __VA_ARGS__)
