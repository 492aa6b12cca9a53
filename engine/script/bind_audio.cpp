// Sound: ListenerVolume, SetListenerVolume, SoundStarts, ClearSoundStarts. The records come from the
// audio service, so they read the same headless and in a window.
#include <lua.hpp>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/script/script_session.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

AudioService& Audio(lua_State* L) {
  auto* a = S(L).GetEngine().GetService<AudioService>();
  if (!a) S(L).Broken(L, "this run has no audio service");
  return *a;
}

// ListenerVolume() -> the master listener volume, 0..1.
int ListenerVolume(lua_State* L) {
  lua_pushnumber(L, Audio(L).MasterVolume());
  return 1;
}

// SetListenerVolume(v): sets it as the game does (clamped to 0..1; playing sounds follow).
int SetListenerVolume(lua_State* L) {
  double v = luaL_checknumber(L, 1);
  if (!(v >= 0 && v <= 1)) S(L).Broken(L, "SetListenerVolume needs a volume in 0..1, got " + std::to_string(v));
  Audio(L).SetMasterVolume(float(v));
  return 0;
}

// SoundStarts(clipFilter) -> every sound started since the launch, oldest first:
// {clip, source, volume, loop, oneShot, atPoint, time}. With a filter, only clips whose content
// path contains it.
int SoundStarts(lua_State* L) {
  const char* filter = luaL_optstring(L, 1, "");
  lua_newtable(L);
  int n = 0;
  for (const SoundStart& st : Audio(L).Starts()) {
    if (*filter && st.clip.find(filter) == std::string::npos) continue;
    lua_createtable(L, 0, 7);
    lua_pushstring(L, st.clip.c_str());
    lua_setfield(L, -2, "clip");
    lua_pushstring(L, st.source.c_str());
    lua_setfield(L, -2, "source");
    lua_pushnumber(L, st.volume);
    lua_setfield(L, -2, "volume");
    lua_pushboolean(L, st.loop);
    lua_setfield(L, -2, "loop");
    lua_pushboolean(L, st.oneShot);
    lua_setfield(L, -2, "oneShot");
    lua_pushboolean(L, st.atPoint);
    lua_setfield(L, -2, "atPoint");
    lua_pushnumber(L, st.gameTime);
    lua_setfield(L, -2, "time");
    lua_rawseti(L, -2, ++n);
  }
  return 1;
}

int ClearSoundStarts(lua_State* L) {
  Audio(L).ClearStarts();
  return 0;
}

}  // namespace

void BindAudio(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"ListenerVolume", ListenerVolume},
                                  {"SetListenerVolume", SetListenerVolume},
                                  {"SoundStarts", SoundStarts},
                                  {"ClearSoundStarts", ClearSoundStarts},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
