// Value: the dynamic form of a registered field or operation argument. Scene files, scripts and
// scheduled calls by name all go through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kr {

class Object;
class Component;

// A content path (relative to the content folder): a template, texture, sound, video or font.
struct AssetRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const AssetRef&) const = default;
};

struct Value;
using ValueList = std::vector<Value>;

// A function handed to an operation that takes a callback (a script's function). Copies share the
// one function; calling an empty one does nothing.
struct Callback {
  std::shared_ptr<const std::function<void(const ValueList& args)>> fn;
  void operator()(const ValueList& args) const {
    if (fn && *fn) (*fn)(args);
  }
  bool operator==(const Callback& o) const { return fn == o.fn; }
};

struct Value {
  using Storage = std::variant<std::monostate, long long, double, bool, std::string, Vec2, Vec3, Quat, Color,
                               Ref<Object>, Ref<Component>, AssetRef, ValueList, Callback>;
  Storage v;

  Value() = default;
  Value(int i) : v((long long)i) {}
  Value(long long i) : v(i) {}
  Value(double d) : v(d) {}
  Value(float d) : v(double(d)) {}
  Value(bool b) : v(b) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(Vec2 x) : v(x) {}
  Value(Vec3 x) : v(x) {}
  Value(Quat x) : v(x) {}
  Value(Color x) : v(x) {}
  Value(Ref<Object> x) : v(std::move(x)) {}
  Value(Ref<Component> x) : v(std::move(x)) {}
  Value(AssetRef x) : v(std::move(x)) {}
  Value(ValueList x) : v(std::move(x)) {}
  Value(Callback x) : v(std::move(x)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v); }
  template <class T>
  bool Is() const { return std::holds_alternative<T>(v); }
  template <class T>
  const T& As() const { return std::get<T>(v); }
  // Numeric reads accept ints and floats alike; false when the value is neither.
  bool ToNumber(double& out) const;
  // Short human form for messages: 3, 2.5, true, "text", (1, 2, 3), /Path/To/Object, [..].
  std::string Describe() const;
  const char* KindName() const;
};

}  // namespace kr
