/*
 * Gives a Value's number, the name of its kind and a readable text form, by looking at which
 * alternative its variant holds. KindName goes by the alternative's position, whereas ToNumber and
 * Describe go by its type.
 */
#include "engine/core/value.h"

#include <sstream>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kr {

// Only the two numeric alternatives convert; bools and numeric strings do not. On false, `out` is
// left untouched.
bool Value::ToNumber(double& out) const {
  if (auto p = std::get_if<long long>(&v)) { out = double(*p); return true; }
  if (auto p = std::get_if<double>(&v)) { out = *p; return true; }
  return false;
}

const char* Value::KindName() const {
  // The case numbers must follow the order of the variant's alternatives. Reordering those would
  // still compile but give wrong names; an index without a case gives "?".
  switch (v.index()) {
    case 0: return "nothing";
    case 1: return "an integer";
    case 2: return "a number";
    case 3: return "a bool";
    case 4: return "a string";
    case 5: return "a 2D vector";
    case 6: return "a 3D vector";
    case 7: return "a quaternion";
    case 8: return "a colour";
    case 9: return "an object reference";
    case 10: return "a component reference";
    case 11: return "an asset path";
    case 12: return "a list";
    case 13: return "a function";
  }
  return "?";
}

std::string Value::Describe() const {
  std::ostringstream os;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // The stream keeps its default six significant digits, so 0.1234567 prints as 0.123457 and
        // 3.0 as 3, just like the integer. Strings are quoted but not escaped.
        if constexpr (std::is_same_v<T, std::monostate>) os << "nil";
        else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, double>) os << x;
        else if constexpr (std::is_same_v<T, bool>) os << (x ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>) os << '"' << x << '"';
        else if constexpr (std::is_same_v<T, Vec2>) os << '(' << x.x << ", " << x.y << ')';
        else if constexpr (std::is_same_v<T, Vec3>) os << '(' << x.x << ", " << x.y << ", " << x.z << ')';
        else if constexpr (std::is_same_v<T, Quat>) os << '(' << x.x << ", " << x.y << ", " << x.z << ", " << x.w << ')';
        else if constexpr (std::is_same_v<T, Color>) os << "rgba(" << x.r << ", " << x.g << ", " << x.b << ", " << x.a << ')';
        else if constexpr (std::is_same_v<T, Ref<Object>>) os << (x ? x->Path() : std::string("null"));
        else if constexpr (std::is_same_v<T, Ref<Component>>) os << (x ? x->GetObject().Path() : std::string("null"));
        else if constexpr (std::is_same_v<T, AssetRef>) os << x.path;
        else if constexpr (std::is_same_v<T, ValueList>) {
          os << '[';
          // Each element describes itself, so nested lists recurse: 1 and "a" give [1, "a"], and
          // an empty list gives [].
          for (std::size_t i = 0; i < x.size(); ++i) os << (i ? ", " : "") << x[i].Describe();
          os << ']';
        } else if constexpr (std::is_same_v<T, Callback>) os << "function";
      },
      v);
  return os.str();
}

}  // namespace kr
