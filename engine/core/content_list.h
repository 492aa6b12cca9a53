// Content lists (content/levels/levels.json, content/vehicles.json): a file of one object with one
// key whose array holds the entries, each an object with exactly its own keys. Reading is strict:
// every error names the file, the entry and the field ("levels/levels.json: level 3 (session 4):
// rain: expected true or false, got 1"); nothing is thrown.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_text.h"

namespace kr {

class ContentFiles;
class Engine;

// Reads one entry. `where` names it ("<file>: <noun> <index>"); the reader may add to it once it
// knows more. False, with the error set by the reader, stops the list.
using ContentListEntryReader = std::function<bool(const nlohmann::json& entry, std::string& where)>;

// Hands every entry of the array under `key` to `read`, in order; false with `error` set when the
// text is not JSON, not { "<key>": [ ... ] }, an entry is not an object, or `read` says false.
bool ParseContentList(std::string_view text, const std::string& file, const char* key, const char* noun,
                      const ContentListEntryReader& read, std::string& error);

// "<where>: <field>: expected <want>, got <the value>" into `error`; always false, for a reader to
// return.
bool BadContentField(const nlohmann::json& entry, const std::string& where, const char* field, const std::string& want,
                     std::string& error);

// The text of the list `file` through the content layer; "<file>: cannot open the <what>" otherwise.
bool ReadContentList(const ContentFiles& content, const std::string& file, const char* what, std::string& text,
                     std::string& error);

// The game's own list loaded by `load` and held against the content by `check`: the load's error
// alone when it does not load.
template <class List>
std::vector<std::string> LoadAndCheckContentList(Engine& engine, bool (*load)(Engine&, List&, std::string&),
                                                 std::vector<std::string> (*check)(Engine&, const List&)) {
  List list;
  std::string error;
  if (!load(engine, list, error)) return {error};
  return check(engine, list);
}

// Logs "<who>: <error>; <otherwise>" as an error of `engine`.
void ReportUnloadedContentList(Engine& engine, const std::string& who, const std::string& error,
                               const char* otherwise);

// The game's own list for `who`, a component that builds from it: when `load` fails, logs "<who>:
// <error>; <otherwise>" (what the component does instead) and returns false.
template <class List>
bool LoadContentListFor(Engine& engine, bool (*load)(Engine&, List&, std::string&), List& out, const std::string& who,
                        const char* otherwise) {
  std::string error;
  if (load(engine, out, error)) return true;
  ReportUnloadedContentList(engine, who, error, otherwise);
  return false;
}

}  // namespace kr
