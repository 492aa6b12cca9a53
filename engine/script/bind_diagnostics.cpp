// The log, the settings and the data folder: LogLines, LogContains, LogCount, LogSearch, CheckLog,
// CheckNoLog, ClearLog, Log; Setting, SetSetting; DataDir, DataFiles, DataFileExists, ReadDataFile,
// WriteDataFile.
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

namespace fs = std::filesystem;

Engine& E(lua_State* L) { return ScriptSession::From(L).GetEngine(); }

LogLevel LevelArg(lua_State* L, int idx) {
  // A missing level means Info, the default for LogLines and LogSearch.
  if (lua_isnoneornil(L, idx)) return LogLevel::Info;
  const char* n = luaL_checkstring(L, idx);
  LogLevel level;
  // `level` has no value until ParseLogLevel succeeds, so the return below depends on Broken not
  // coming back.
  if (!ParseLogLevel(n, level))
    ScriptSession::From(L).Broken(L, std::string("unknown log level \"") + n + "\" (info, warning, error)");
  return level;
}

// Leaves one new table on top of the stack for the caller to store. The text is pushed with its
// length, so zero bytes in a line survive.
void PushLine(lua_State* L, const LogLine& l) {
  lua_createtable(L, 0, 3);
  lua_pushstring(L, LogLevelName(l.level));
  lua_setfield(L, -2, "level");
  lua_pushlstring(L, l.text.data(), l.text.size());
  lua_setfield(L, -2, "text");
  lua_pushinteger(L, l.frame);
  lua_setfield(L, -2, "frame");
}

// LogLines([minLevel]) -> {{level=, text=, frame=}, ...}, oldest first.
int LogLines(lua_State* L) {
  LogLevel min = LevelArg(L, 1);
  auto lines = E(L).Log().Lines();
  lua_newtable(L);
  int n = 0;
  for (const auto& l : lines)
    if (l.level >= min) {
      PushLine(L, l);
      // n advances only for lines that are kept, so the list has no holes: with levels info,
      // error, info and a minimum of error, the single match gets index 1. lua_seti also pops the
      // entry.
      lua_seti(L, -2, ++n);
    }
  return 1;
}

// Only reports whether the text occurs; CheckLog is the form that fails the script.
int LogContains(lua_State* L) {
  lua_pushboolean(L, E(L).Log().Contains(luaL_checkstring(L, 1)));
  return 1;
}

int LogCount(lua_State* L) {
  lua_pushinteger(L, lua_Integer(E(L).Log().CountContaining(luaL_checkstring(L, 1))));
  return 1;
}

// LogSearch(text[, minLevel]) -> the texts of the lines that contain `text`.
int LogSearch(lua_State* L) {
  std::string needle = luaL_checkstring(L, 1);
  LogLevel min = LevelArg(L, 2);
  lua_newtable(L);
  int n = 0;
  for (const auto& l : E(L).Log().Lines())
    if (l.level >= min && l.text.find(needle) != std::string::npos) {
      lua_pushlstring(L, l.text.data(), l.text.size());
      lua_seti(L, -2, ++n);
    }
  return 1;
}

// Formats the last n lines for a failure message. With 8 lines and n = 5 it starts at index 3;
// with 2 lines it starts at 0, and the size test keeps the unsigned subtraction from wrapping.
std::string Tail(Engine& e, std::size_t n) {
  auto lines = e.Log().Lines();
  std::string out;
  std::size_t from = lines.size() > n ? lines.size() - n : 0;
  for (std::size_t i = from; i < lines.size(); ++i)
    out += std::string("\n  [") + LogLevelName(lines[i].level) + "] " + lines[i].text;
  return out.empty() ? " (the log is empty)" : out;
}

int CheckLog(lua_State* L) {
  std::string needle = luaL_checkstring(L, 1);
  // Failure and success are told apart before counting: Fail leaves the function, so CountCheck
  // runs only when the line was found.
  if (!E(L).Log().Contains(needle))
    ScriptSession::From(L).Fail(L, "CheckLog failed: expected a log line containing \"" + needle +
                                       "\", got none; last lines:" + Tail(E(L), 5));
  ScriptSession::From(L).CountCheck();
  return 0;
}

int CheckNoLog(lua_State* L) {
  std::string needle = luaL_checkstring(L, 1);
  // Goes through the lines itself instead of calling Contains, so that the failure can quote the
  // first line that matched.
  for (const auto& l : E(L).Log().Lines())
    if (l.text.find(needle) != std::string::npos)
      ScriptSession::From(L).Fail(L, "CheckNoLog failed: expected no log line containing \"" + needle + "\", got \"" +
                                         l.text + "\"");
  ScriptSession::From(L).CountCheck();
  return 0;
}

int ClearLog(lua_State* L) {
  E(L).Log().ClearRing();
  return 0;
}

int Log(lua_State* L) {
  // The prefix marks lines written by the script. They go to the same log that the searches read,
  // so a script's own message can satisfy a later CheckLog.
  E(L).Log().Info(std::string("script: ") + luaL_checkstring(L, 1));
  return 0;
}

// --- settings ---

int Setting(lua_State* L) {
  std::string key = luaL_checkstring(L, 1);
  const auto& all = E(L).GetSettings().All();
  auto it = all.find(key);
  // An unknown key gives nil instead of an error, so a script can test whether a setting exists.
  if (it == all.end()) {
    lua_pushnil(L);
    return 1;
  }
  // Each stored type maps to its own Lua type, so an integer 3 comes back as an integer and 3.0 as
  // a float. The last branch handles the string alternative.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, long long>) lua_pushinteger(L, v);
        else if constexpr (std::is_same_v<T, double>) lua_pushnumber(L, v);
        else if constexpr (std::is_same_v<T, bool>) lua_pushboolean(L, v);
        else lua_pushlstring(L, v.data(), v.size());
      },
      it->second);
  return 1;
}

// What the script set, put on the settings of every later launch too.
using HeldSettings = std::map<std::string, Settings::Value>;

// Routes a value to the setter for its stored type. SetSetting uses it on the current engine, and
// the callback in BindDiagnostics uses it to replay held values.
void Put(Settings& s, const std::string& key, const Settings::Value& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, long long>) s.SetInt(key, x);
        else if constexpr (std::is_same_v<T, double>) s.SetFloat(key, x);
        else if constexpr (std::is_same_v<T, bool>) s.SetBool(key, x);
        else s.SetString(key, x);
      },
      v);
}

int SetSetting(lua_State* L) {
  std::string key = luaL_checkstring(L, 1);
  Settings::Value v;
  // Switches on the real Lua type, so the string "5" stays a string and is not turned into a
  // number.
  switch (lua_type(L, 2)) {
    case LUA_TBOOLEAN: v = bool(lua_toboolean(L, 2)); break;
    case LUA_TNUMBER:
      // The number's subtype decides: 5 is stored as an integer, 5.0 as a double.
      if (lua_isinteger(L, 2)) v = (long long)lua_tointeger(L, 2);
      else v = double(lua_tonumber(L, 2));
      break;
    case LUA_TSTRING: v = std::string(lua_tostring(L, 2)); break;
    default:
      ScriptSession::From(L).Broken(L, "SetSetting(\"" + key + "\") takes a boolean, a number or a string, got " +
                                           Describe(L, 2));
  }
  // Must come before the next statement, which moves v into the held map. Setting a key again
  // replaces its held value, so later launches see the last one.
  Put(E(L).GetSettings(), key, v);
  (*static_cast<HeldSettings*>(lua_touserdata(L, lua_upvalueindex(1))))[key] = std::move(v);
  return 0;
}

// --- the data folder ---

// A path inside the data folder; a script may not read outside it.
fs::path DataPath(lua_State* L, int idx) {
  // The test is purely lexical, so the path does not have to exist yet, which WriteDataFile needs.
  // With root /d, "a/../b" becomes /d/b and is accepted; "../x" becomes /x, whose relative form
  // starts with ".." and is refused. An absolute path replaces the root when joined and goes
  // through the same test. No argument means the data folder itself.
  fs::path root = E(L).GetPaths().data;
  std::string rel = lua_isnoneornil(L, idx) ? "" : luaL_checkstring(L, idx);
  fs::path p = (root / rel).lexically_normal();
  std::string inside = p.lexically_relative(root.lexically_normal()).generic_string();
  if (inside.empty() || inside.starts_with(".."))
    ScriptSession::From(L).Broken(L, "\"" + rel + "\" is outside the data folder");
  return p;
}

int DataDir(lua_State* L) {
  lua_pushstring(L, E(L).GetPaths().data.c_str());
  return 1;
}

// DataFiles([subfolder]) -> sorted paths of every file below it, relative to the data folder.
int DataFiles(lua_State* L) {
  fs::path dir = DataPath(L, 1);
  // Normalized the same way as in DataPath, so that the relative paths below come out without
  // stray ".." parts.
  fs::path root = fs::path(E(L).GetPaths().data).lexically_normal();
  std::vector<std::string> files;
  // The error_code overloads keep filesystem errors from being thrown through Lua. A folder that
  // does not exist gives an empty list.
  std::error_code ec;
  if (fs::is_directory(dir, ec))
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  // Directory iteration has no defined order; sorting makes the result repeatable between runs.
  std::sort(files.begin(), files.end());
  lua_createtable(L, int(files.size()), 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    lua_pushstring(L, files[i].c_str());
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

int DataFileExists(lua_State* L) {
  // False for a folder as well as for a missing file. A path outside the data folder is still
  // Broken, not false.
  std::error_code ec;
  lua_pushboolean(L, fs::is_regular_file(DataPath(L, 1), ec));
  return 1;
}

int ReadDataFile(lua_State* L) {
  fs::path p = DataPath(L, 1);
  std::ifstream in(p, std::ios::binary);
  // A missing file is a Fail, an outcome of the run, while a path outside the folder is Broken in
  // DataPath.
  if (!in) ScriptSession::From(L).Fail(L, "no data file " + p.string());
  std::ostringstream ss;
  // An empty file inserts nothing and sets the fail bit on ss, but str() still gives the empty
  // string, which is what the script receives.
  ss << in.rdbuf();
  std::string s = ss.str();
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// WriteDataFile(path, bytes): writes a file into the data folder (folders made as needed), for
// setting up what a later launch finds there, such as a cached video.
int WriteDataFile(lua_State* L) {
  fs::path p = DataPath(L, 1);
  std::size_t n = 0;
  // Taken with its length, so binary content with zero bytes is written whole.
  const char* bytes = luaL_checklstring(L, 2, &n);
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, opening the file fails and is
  // reported below.
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  // The flush is part of the test because a buffered write may fail only when it reaches the disk,
  // and the stream's destructor would drop that error.
  if (!out || !out.write(bytes, std::streamsize(n)) || !out.flush())
    ScriptSession::From(L).Fail(L, "could not write data file " + p.string());
  return 0;
}

}  // namespace

void BindDiagnostics(ScriptSession& s, lua_State* L) {
  // Lua supplies raw memory, so the map is built in place. Lua owns the block, and the __gc
  // function below must run the destructor or the map's nodes would leak.
  auto* held = static_cast<HeldSettings*>(lua_newuserdatauv(L, sizeof(HeldSettings), 0));
  new (held) HeldSettings{};
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, [](lua_State* L) {
    static_cast<HeldSettings*>(lua_touserdata(L, 1))->~HeldSettings();
    return 0;
  });
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  // The registry reference keeps the map alive even if the script overwrites the SetSetting
  // global. The callback below holds a bare pointer to it.
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, "kr.HeldSettings");
  // The closure takes the remaining stack entry as upvalue 1, where SetSetting looks for it, and
  // lua_setglobal then pops the closure.
  lua_pushcclosure(L, SetSetting, 1);
  lua_setglobal(L, "SetSetting");
  // Applies the held values to an engine it is given. The second callback is empty, so this code
  // does not put earlier settings back.
  s.Hold(
      [held](Engine& e) {
        for (const auto& [k, v] : *held) Put(e.GetSettings(), k, v);
      },
      [](Engine&) {});

  static const luaL_Reg kFns[] = {{"LogLines", LogLines},     {"LogContains", LogContains},
                                  {"LogCount", LogCount},     {"LogSearch", LogSearch},
                                  {"CheckLog", CheckLog},     {"CheckNoLog", CheckNoLog},
                                  {"ClearLog", ClearLog},     {"Log", Log},
                                  {"Setting", Setting},
                                  {"DataDir", DataDir},       {"DataFiles", DataFiles},
                                  {"DataFileExists", DataFileExists}, {"ReadDataFile", ReadDataFile},
                                  {"WriteDataFile", WriteDataFile},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
