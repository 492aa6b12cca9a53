// The simulated ad networks: SetAdPolicy, SetAdSeed, AdJournal, ClearAdJournal, ShownAd, Banners,
// CloseAd, FinishAd, SkipAd, AdJournalTimed, AdLoadRequests. Policies and the seed a script sets hold for every later launch.
#include <lua.hpp>

#include <new>
#include <utility>
#include <vector>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

// Looked up on each call instead of being cached, so a binding acts on the engine the session has
// now. The dereference relies on Broken not returning.
AdsService& Ads(lua_State* L) {
  auto* a = S(L).GetEngine().GetService<AdsService>();
  if (!a) S(L).Broken(L, "this run has no ad networks");
  return *a;
}

// What the script set, replayed on the ad networks of every later launch.
struct HeldAds {
  // A key set twice is kept twice; replaying in order applies the later value last.
  std::vector<std::pair<std::string, Settings::Value>> policy;  // in the order set
  bool seeded = false;
  std::uint64_t seed = 0;
  void ApplyTo(AdsService& a) const {
    std::string err;
    // The error text goes unread because SetOne holds a value only after SetPolicyValue has
    // accepted it.
    for (const auto& [k, v] : policy) a.SetPolicyValue(k, v, err);
    if (seeded) a.SetSeed(seed);
  }
};

// Works only while a function registered by BindAds is running, since upvalue 1 belongs to the
// running C function. Helpers such as SetOne may call it, but a function pushed without that
// upvalue would not find the held state.
HeldAds& Held(lua_State* L) { return *static_cast<HeldAds*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Goes by the actual Lua type, without coercion: 2 becomes an integer, 2.0 a double, and the
// string "2" stays a string. A nil or absent value ends in the default case as an error.
Settings::Value PolicyValue(lua_State* L, int idx, const std::string& key) {
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN: return bool(lua_toboolean(L, idx));
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) return (long long)lua_tointeger(L, idx);
      return double(lua_tonumber(L, idx));
    case LUA_TSTRING: return std::string(lua_tostring(L, idx));
    default: S(L).Broken(L, "SetAdPolicy " + key + ": a boolean, a number or a string, got " + Describe(L, idx));
  }
}

// The running ad networks get the value first and it is held afterwards, so a rejected value is
// never replayed on a later launch.
void SetOne(lua_State* L, const std::string& key, int valueIdx) {
  Settings::Value v = PolicyValue(L, valueIdx, key);
  std::string err;
  if (!Ads(L).SetPolicyValue(key, v, err)) S(L).Broken(L, "SetAdPolicy: " + err);
  Held(L).policy.emplace_back(key, std::move(v));
}

// SetAdPolicy("primary.interstitial.policy", "no_fill") or
// SetAdPolicy("primary.rewarded", {policy = "fill", latency_s = 0.2, outcome = "skipped"}).
int SetAdPolicy(lua_State* L) {
  std::string key = luaL_checkstring(L, 1);
  if (lua_istable(L, 2)) {
    lua_pushnil(L);
    while (lua_next(L, 2)) {
      // This check has to come before lua_tostring on the key: that call would turn a number key
      // into a string in place, which confuses the next lua_next.
      if (lua_type(L, -2) != LUA_TSTRING) S(L).Broken(L, "SetAdPolicy " + key + ": fields are named by strings");
      // With key "primary.rewarded" and field "outcome" this sets "primary.rewarded.outcome". The
      // value is passed by its absolute stack index, the current top.
      SetOne(L, key + "." + lua_tostring(L, -2), lua_gettop(L));
      // Drops the value but leaves the key, which lua_next needs to find the next field.
      lua_pop(L, 1);
    }
  } else {
    SetOne(L, key, 2);
  }
  return 0;
}

int SetAdSeed(lua_State* L) {
  lua_Integer seed = luaL_checkinteger(L, 1);
  // A negative seed wraps to unsigned, so -1 becomes the largest 64-bit value. Ads raises its
  // error before the held seed changes if there are no ad networks.
  Ads(L).SetSeed(std::uint64_t(seed));
  Held(L).seeded = true;
  Held(L).seed = std::uint64_t(seed);
  return 0;
}

// Builds a fresh table on each call, so a script may change it or keep it across ClearAdJournal
// without touching the journal itself.
int AdJournal(lua_State* L) {
  const auto& j = Ads(L).Journal();
  lua_createtable(L, int(j.size()), 0);
  for (std::size_t i = 0; i < j.size(); ++i) {
    lua_pushstring(L, j[i].c_str());
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

// AdJournalTimed() -> {{event =, time = game seconds}, ...}: the journal with when each arrived.
int AdJournalTimed(lua_State* L) {
  const AdSimulation& sim = Ads(L).Simulation();
  const auto& j = sim.Journal();
  const auto& t = sim.JournalTimes();
  lua_createtable(L, int(j.size()), 0);
  for (std::size_t i = 0; i < j.size(); ++i) {
    lua_createtable(L, 0, 2);
    lua_pushstring(L, j[i].c_str());
    lua_setfield(L, -2, "event");
    // Events and times sit in two separate lists matched by position; an event without a time
    // reports 0.
    lua_pushnumber(L, i < t.size() ? t[i] : 0);
    lua_setfield(L, -2, "time");
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

// AdLoadRequests() -> {{slot = "primary.interstitial", unit =, time = game seconds}, ...}: every
// load the game asked for, answered or not; ClearAdJournal clears them too.
int AdLoadRequests(lua_State* L) {
  const auto& r = Ads(L).Simulation().LoadRequests();
  lua_createtable(L, int(r.size()), 0);
  for (std::size_t i = 0; i < r.size(); ++i) {
    lua_createtable(L, 0, 3);
    lua_pushstring(L, r[i].slot.c_str());
    lua_setfield(L, -2, "slot");
    lua_pushstring(L, r[i].unit.c_str());
    lua_setfield(L, -2, "unit");
    lua_pushnumber(L, r[i].time);
    lua_setfield(L, -2, "time");
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

int ClearAdJournal(lua_State* L) {
  Ads(L).ClearJournal();
  // Load requests are kept apart from the journal, so they need their own clearing.
  Ads(L).Simulation().ClearLoadRequests();
  return 0;
}

// ShownAd() -> nil, or {slot = "primary.rewarded", placement=, elapsed=, length=, completed=, closeAvailable=}
int GetShownAd(lua_State* L) {
  // A snapshot: elapsed, completed and closeAvailable do not move on in the returned table, so a
  // script that waits for them has to call again.
  auto shown = Ads(L).Shown();
  if (!shown) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, 0, 6);
  lua_pushstring(L, AdSlotName(shown->slot));
  lua_setfield(L, -2, "slot");
  lua_pushstring(L, shown->placement.c_str());
  lua_setfield(L, -2, "placement");
  lua_pushnumber(L, shown->elapsedSeconds);
  lua_setfield(L, -2, "elapsed");
  lua_pushnumber(L, shown->lengthSeconds);
  lua_setfield(L, -2, "length");
  lua_pushboolean(L, shown->completed);
  lua_setfield(L, -2, "completed");
  lua_pushboolean(L, shown->closeAvailable);
  lua_setfield(L, -2, "closeAvailable");
  return 1;
}

// Banners() -> {{x=, y=, width=, height=}, ...} in window pixels, origin top left.
int Banners(lua_State* L) {
  // With no banner visible the result is an empty table, not nil as in ShownAd.
  auto banners = Ads(L).VisibleBanners();
  lua_createtable(L, int(banners.size()), 0);
  for (std::size_t i = 0; i < banners.size(); ++i) {
    const PixelRect& r = banners[i].rect;
    lua_createtable(L, 0, 4);
    lua_pushnumber(L, r.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, r.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, r.w);
    lua_setfield(L, -2, "width");
    lua_pushnumber(L, r.h);
    lua_setfield(L, -2, "height");
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

int Act(lua_State* L, bool (AdsService::*act)(), const char* name) {
  AdsService& a = Ads(L);
  // Read before acting, because the action itself may take the ad down. It only selects the
  // failure message.
  bool had = a.Shown().has_value();
  if (!(a.*act)())
    S(L).Fail(L, std::string(name) + (had ? ": the close button is still locked" : ": no full-screen ad is showing"));
  return 0;
}

int CloseAd(lua_State* L) { return Act(L, &AdsService::CloseShownAd, "CloseAd"); }
int FinishAd(lua_State* L) { return Act(L, &AdsService::FinishShownAd, "FinishAd"); }
int SkipAd(lua_State* L) { return Act(L, &AdsService::SkipShownAd, "SkipAd"); }

}  // namespace

void BindAds(ScriptSession& s, lua_State* L) {
  auto* held = static_cast<HeldAds*>(lua_newuserdatauv(L, sizeof(HeldAds), 0));
  // Lua hands out raw memory, so the object is constructed in place, and that happens before the
  // metatable is attached: __gc must never run the destructor on an unconstructed object.
  new (held) HeldAds{};
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, [](lua_State* L) {
    static_cast<HeldAds*>(lua_touserdata(L, 1))->~HeldAds();
    return 0;
  });
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  int slot = lua_gettop(L);
  lua_pushvalue(L, slot);
  // The registry reference keeps the userdata alive for the raw pointer captured below, even if a
  // script drops every function that carries it as an upvalue.
  lua_setfield(L, LUA_REGISTRYINDEX, "kr.HeldAds");
  s.Hold(
      [held](Engine& e) {
        // A launch without ad networks is skipped quietly here, whereas a script call through Ads
        // raises an error.
        if (auto* a = e.GetService<AdsService>()) held->ApplyTo(*a);
      },
      [](Engine&) {});
  static const luaL_Reg kFns[] = {{"SetAdPolicy", SetAdPolicy}, {"SetAdSeed", SetAdSeed},
                                  {"AdJournal", AdJournal},     {"ClearAdJournal", ClearAdJournal},
                                  {"AdJournalTimed", AdJournalTimed}, {"AdLoadRequests", AdLoadRequests},
                                  {"ShownAd", GetShownAd},         {"Banners", Banners},
                                  {"CloseAd", CloseAd},         {"FinishAd", FinishAd},
                                  {"SkipAd", SkipAd},           {nullptr, nullptr}};
  lua_pushglobaltable(L);
  lua_pushvalue(L, slot);
  // Expects the global table beneath the one upvalue, which it pops. Each function gets that same
  // userdata, so what SetAdPolicy and SetAdSeed store ends up in one HeldAds.
  luaL_setfuncs(L, kFns, 1);
  // Removes the global table and the userdata, leaving the stack as it was on entry.
  lua_settop(L, slot - 1);
}

}  // namespace kr
