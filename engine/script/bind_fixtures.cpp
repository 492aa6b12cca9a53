// The fixture server: ServeFixtures, FixtureUrl, FixtureRoute, ClearFixtureRoutes, FixtureRequests,
// StopFixtures. It stands in for the configuration server on loopback; the script points the game
// at it with SetSetting.
#include <lua.hpp>

#include <filesystem>

#include "engine/script/fixture_server.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

// Guard for calls that need a live server. ServeFixtures and StopFixtures go to Fixtures()
// directly, since they must be callable without one.
FixtureServer& Running(lua_State* L) {
  FixtureServer& f = S(L).Fixtures();
  if (!f.Running()) S(L).Broken(L, "no fixture server is running (call ServeFixtures first)");
  return f;
}

// ServeFixtures(folder[, port]) -> base URL. A relative folder is relative to the script's folder.
int ServeFixtures(lua_State* L) {
  std::filesystem::path folder = luaL_checkstring(L, 1);
  int port = int(luaL_optinteger(L, 2, 0));
  // Resolved against the script's folder, so the result does not depend on the working directory:
  // "data" for a script in /s becomes /s/data.
  if (folder.is_relative()) folder = std::filesystem::path(S(L).ScriptDir()) / folder;
  std::string err;
  if (!S(L).Fixtures().Start(folder.string(), port, err)) S(L).Fail(L, "ServeFixtures: " + err);
  // Read after Start has succeeded, so the URL belongs to the server now running.
  std::string url = S(L).Fixtures().BaseUrl();
  lua_pushlstring(L, url.data(), url.size());
  return 1;
}

int FixtureUrl(lua_State* L) {
  std::string path = luaL_optstring(L, 1, "");
  // Adds the slash only to a non-empty path: "a.xml" becomes "/a.xml", while no argument gives the
  // bare base URL.
  if (!path.empty() && path[0] != '/') path = "/" + path;
  std::string url = Running(L).BaseUrl() + path;
  lua_pushlstring(L, url.data(), url.size());
  return 1;
}

// Brings route names to one form, so "a.xml" and "/a.xml" mean the same route. Unlike in
// FixtureUrl, an empty path becomes "/".
std::string RoutePath(lua_State* L, int idx) {
  std::string path = luaL_checkstring(L, idx);
  return path.empty() || path[0] != '/' ? "/" + path : path;
}

// FixtureRoute(path, {status = 500, delay = 2.5, body = "...", type = "text/xml"}); nil clears it.
int FixtureRoute(lua_State* L) {
  FixtureServer& f = Running(L);
  std::string path = RoutePath(L, 1);
  if (lua_isnoneornil(L, 2)) {
    f.ClearOverride(path);
    return 0;
  }
  luaL_checktype(L, 2, LUA_TTABLE);
  // Entries the script leaves out keep the defaults of FixtureOverride.
  FixtureOverride o;
  lua_pushnil(L);
  while (lua_next(L, 2)) {
    // The key type is tested first because lua_tostring would convert a numeric key in place and
    // break lua_next. Such keys become "?" and are refused below.
    std::string key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "?";
    // Needs an integer subtype: 500 is accepted, 500.0 and "500" are refused.
    if (key == "status" && lua_isinteger(L, -1)) o.status = int(lua_tointeger(L, -1));
    else if (key == "delay" && lua_type(L, -1) == LUA_TNUMBER) o.delaySeconds = lua_tonumber(L, -1);
    else if (key == "body" && lua_type(L, -1) == LUA_TSTRING) {
      std::size_t n;
      const char* b = lua_tolstring(L, -1, &n);
      o.body = std::string(b, n);
    } else if (key == "type" && lua_type(L, -1) == LUA_TSTRING) o.contentType = lua_tostring(L, -1);
    else
      S(L).Broken(L, "FixtureRoute: unknown or mistyped entry " + key + " = " + Describe(L, -1) +
                         " (status: integer, delay: seconds, body: string, type: string)");
    // Removes the value but leaves the key, which lua_next needs to find the following entry.
    lua_pop(L, 1);
  }
  // Applied once, after the whole table has been read, so a bad entry leaves the route's earlier
  // behaviour in place.
  f.SetOverride(path, std::move(o));
  return 0;
}

int ClearFixtureRoutes(lua_State* L) {
  Running(L).ClearOverrides();
  return 0;
}

int FixtureRequests(lua_State* L) {
  // Works on its own list, which fixes the table size and the loop bound for this call.
  auto r = Running(L).Requests();
  lua_createtable(L, int(r.size()), 0);
  for (std::size_t i = 0; i < r.size(); ++i) {
    lua_pushstring(L, r[i].c_str());
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

int StopFixtures(lua_State* L) {
  // Does not go through Running, so a script may stop the server without first knowing that one
  // was started.
  S(L).Fixtures().Stop();
  return 0;
}

}  // namespace

void BindFixtures(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"ServeFixtures", ServeFixtures},
                                  {"FixtureUrl", FixtureUrl},
                                  {"FixtureRoute", FixtureRoute},
                                  {"ClearFixtureRoutes", ClearFixtureRoutes},
                                  {"FixtureRequests", FixtureRequests},
                                  {"StopFixtures", StopFixtures},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
