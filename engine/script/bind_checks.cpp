// Checks: Check, CheckEq, CheckNe, CheckLt, CheckLe, CheckGt, CheckGe, CheckNear, CheckContains,
// CheckNil, CheckNotNil, Fail. A failed check names both values; an optional last argument says
// what was checked.
#include <lua.hpp>

#include <cmath>
#include <cstring>

#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

// ": what" from the optional description argument, or "".
std::string What(lua_State* L, int idx) {
  // nil counts as absent, so a script can pass nil to leave the description out.
  if (lua_isnoneornil(L, idx)) return "";
  // luaL_tolstring takes a value of any type and also pushes its result. Callers are unaffected
  // because they address their arguments by absolute index.
  return std::string(": ") + luaL_tolstring(L, idx, nullptr);
}

// Counts arguments by stack top, so an explicit nil counts: Check(nil) gets through and fails as a
// check, while Check() is reported as Broken, a misuse of the call.
void NeedArgs(lua_State* L, int n, const char* name) {
  if (lua_gettop(L) < n)
    ScriptSession::From(L).Broken(L, std::string(name) + " needs " + std::to_string(n) + " values, got " +
                                         std::to_string(lua_gettop(L)));
}

// The success exit of the checks. They rely on Fail and Broken not returning, so only a check that
// held is counted here.
int Passed(lua_State* L) {
  ScriptSession::From(L).CountCheck();
  return 0;
}

int Check(lua_State* L) {
  NeedArgs(L, 1, "Check");
  if (!lua_toboolean(L, 1)) ScriptSession::From(L).Fail(L, "check failed" + What(L, 2) + " (got " + Describe(L, 1) + ")");
  return Passed(L);
}

// Argument 1 is the actual value and argument 2 the expected one. The failure text depends on that
// order, as it does in the other comparing checks.
int CheckEq(lua_State* L) {
  NeedArgs(L, 2, "CheckEq");
  if (!DeepEqual(L, 1, 2))
    ScriptSession::From(L).Fail(L, "CheckEq failed" + What(L, 3) + ": expected " + Describe(L, 2) + ", got " +
                                       Describe(L, 1));
  return Passed(L);
}

int CheckNe(lua_State* L) {
  NeedArgs(L, 2, "CheckNe");
  if (DeepEqual(L, 1, 2))
    ScriptSession::From(L).Fail(L, "CheckNe failed" + What(L, 3) + ": expected a value other than " + Describe(L, 2) +
                                       ", got " + Describe(L, 1));
  return Passed(L);
}

// Shared body of the four ordering checks. It reduces the pair to one sign and lets `ok` decide:
// for 2 against 5 cmp is -1, so CheckLt and CheckLe pass; for 5 against 5 it is 0, so CheckLe and
// CheckGe pass.
int Compare(lua_State* L, const char* name, const char* op, bool (*ok)(int cmp)) {
  NeedArgs(L, 2, name);
  // The exact type is tested, so the string "10" is not taken as a number. A mixed pair must stop
  // here, because lua_compare would raise its own error for it.
  bool numbers = lua_type(L, 1) == LUA_TNUMBER && lua_type(L, 2) == LUA_TNUMBER;
  bool strings = lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING;
  if (!numbers && !strings)
    ScriptSession::From(L).Broken(L, std::string(name) + " compares two numbers or two strings, got " +
                                         Describe(L, 1) + " and " + Describe(L, 2));
  int cmp = lua_compare(L, 1, 2, LUA_OPLT) ? -1 : (lua_compare(L, 1, 2, LUA_OPEQ) ? 0 : 1);
  if (!ok(cmp))
    ScriptSession::From(L).Fail(L, std::string(name) + " failed" + What(L, 3) + ": expected a value " + op + " " +
                                       Describe(L, 2) + ", got " + Describe(L, 1));
  return Passed(L);
}

int CheckLt(lua_State* L) { return Compare(L, "CheckLt", "<", [](int c) { return c < 0; }); }
int CheckLe(lua_State* L) { return Compare(L, "CheckLe", "<=", [](int c) { return c <= 0; }); }
int CheckGt(lua_State* L) { return Compare(L, "CheckGt", ">", [](int c) { return c > 0; }); }
int CheckGe(lua_State* L) { return Compare(L, "CheckGe", ">=", [](int c) { return c >= 0; }); }

// Largest component difference of two numbers or two vectors; false when they are not comparable.
bool Distance(lua_State* L, int a, int b, double& d) {
  // Plain numbers are settled first; past this point both values have to be tables.
  if (lua_type(L, a) == LUA_TNUMBER && lua_type(L, b) == LUA_TNUMBER) {
    d = std::fabs(lua_tonumber(L, a) - lua_tonumber(L, b));
    return true;
  }
  if (!lua_istable(L, a) || !lua_istable(L, b)) return false;
  Quat qa, qb;
  Vec3 va, vb;
  Vec2 wa, wb;
  Color ca, cb;
  auto maxOf = [](std::initializer_list<float> l) {
    double m = 0;
    for (float f : l) m = std::max(m, double(std::fabs(f)));
    return m;
  };
  // The fields present in `a` choose which shape is tried. Each lua_getfield pushes a value, so
  // `a` and `b` must be absolute indices; CheckNear passes 1 and 2.
  lua_getfield(L, a, "w");
  bool quat = !lua_isnil(L, -1);
  lua_getfield(L, a, "r");
  bool color = !lua_isnil(L, -1);
  lua_getfield(L, a, "z");
  bool three = !lua_isnil(L, -1);
  lua_pop(L, 3);
  // Richer shapes go first. A quaternion also has x, y and z, so trying Vec3 earlier would ignore
  // a difference in w.
  if (quat && ReadQuat(L, a, qa) && ReadQuat(L, b, qb)) {
    d = maxOf({qa.x - qb.x, qa.y - qb.y, qa.z - qb.z, qa.w - qb.w});
    return true;
  }
  if (color && ReadColor(L, a, ca) && ReadColor(L, b, cb)) {
    d = maxOf({ca.r - cb.r, ca.g - cb.g, ca.b - cb.b, ca.a - cb.a});
    return true;
  }
  // Tried before Vec2, which would leave z out. {1, 2, 3} against {1, 2.5, 3} gives d = 0.5, the
  // largest single difference and not the length of the difference vector.
  if (three && ReadVec3(L, a, va) && ReadVec3(L, b, vb)) {
    d = maxOf({va.x - vb.x, va.y - vb.y, va.z - vb.z});
    return true;
  }
  if (ReadVec2(L, a, wa) && ReadVec2(L, b, wb)) {
    d = maxOf({wa.x - wb.x, wa.y - wb.y});
    return true;
  }
  return false;
}

int CheckNear(lua_State* L) {
  NeedArgs(L, 2, "CheckNear");
  // The tolerance comes before the description, so a description needs an explicit tolerance or
  // nil in third place.
  double tol = luaL_optnumber(L, 3, 1e-4);
  double d = 0;
  if (!Distance(L, 1, 2, d))
    ScriptSession::From(L).Broken(L, "CheckNear compares two numbers or two vectors, got " + Describe(L, 1) +
                                         " and " + Describe(L, 2));
  // Written as a negation so that two numbers whose difference is NaN fail instead of passing. A
  // difference equal to the tolerance passes.
  if (!(d <= tol)) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", tol);
    ScriptSession::From(L).Fail(L, "CheckNear failed" + What(L, 4) + ": expected " + Describe(L, 2) + " within " + t +
                                       ", got " + Describe(L, 1));
  }
  return Passed(L);
}

int CheckContains(lua_State* L) {
  NeedArgs(L, 2, "CheckContains");
  bool found = false;
  // Plain substring search, not a Lua pattern. The lengths come from Lua, so embedded zero bytes
  // are compared too, and an empty needle is found in any string.
  if (lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING) {
    std::size_t nh, nn;
    const char* h = lua_tolstring(L, 1, &nh);
    const char* n = lua_tolstring(L, 2, &nn);
    found = std::string_view(h, nh).find(std::string_view(n, nn)) != std::string_view::npos;
  } else if (lua_istable(L, 1)) {
    // Walks indices 1 to the length, so entries under other keys are not looked at and an empty
    // list contains nothing. The loop stops at the first match.
    lua_Integer len = luaL_len(L, 1);
    for (lua_Integer i = 1; i <= len && !found; ++i) {
      lua_geti(L, 1, i);
      found = DeepEqual(L, -1, 2);
      // Pops the element on every pass, matched or not, to keep the stack from growing with the
      // list.
      lua_pop(L, 1);
    }
  } else {
    // A string searched for a non-string value ends up here too.
    ScriptSession::From(L).Broken(L, "CheckContains looks in a string or a list, got " + Describe(L, 1));
  }
  if (!found)
    ScriptSession::From(L).Fail(L, "CheckContains failed" + What(L, 3) + ": expected " + Describe(L, 1) +
                                       " to contain " + Describe(L, 2));
  return Passed(L);
}

int CheckNil(lua_State* L) {
  // There is no NeedArgs call, so a missing argument passes just as nil does.
  if (!lua_isnoneornil(L, 1))
    ScriptSession::From(L).Fail(L, "CheckNil failed" + What(L, 2) + ": expected nil, got " + Describe(L, 1));
  return Passed(L);
}

int CheckNotNil(lua_State* L) {
  if (lua_isnoneornil(L, 1)) ScriptSession::From(L).Fail(L, "CheckNotNil failed" + What(L, 2) + ": got nil");
  return Passed(L);
}

// Has no return statement because Fail does not come back; nothing is added to the check count.
int FailNow(lua_State* L) { ScriptSession::From(L).Fail(L, luaL_optstring(L, 1, "failed")); }

}  // namespace

void BindChecks(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {
      {"Check", Check},     {"CheckEq", CheckEq},       {"CheckNe", CheckNe},
      {"CheckLt", CheckLt}, {"CheckLe", CheckLe},       {"CheckGt", CheckGt},
      {"CheckGe", CheckGe}, {"CheckNear", CheckNear},   {"CheckContains", CheckContains},
      {"CheckNil", CheckNil}, {"CheckNotNil", CheckNotNil}, {"Fail", FailNow},
      {nullptr, nullptr}};
  // Registers straight into the global table, with no upvalues since these functions keep no state
  // of their own. The pop leaves the stack as it was found.
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
