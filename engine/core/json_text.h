// JSON text of content files (scenes, templates, the scene list, courses, animator files): comments
// allowed. Every way the text can fail, a number outside the range of a double included, becomes
// an error text that names the line and column and the place in the document (a JSON pointer such
// as /pieces/2/length); nothing is thrown.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace kr {

// False with `error` set ("line 4, column 17: number 1e400 is outside the range of a double, at
// /pieces/2/length"); `out` is then left as it was.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// An entry of a content list holds exactly these keys: false with `error` set ("<where>: unknown
// field \"x\"" or "<where>: missing field \"y\"") otherwise.
bool HasExactKeys(const nlohmann::json& entry, std::initializer_list<const char*> keys, const std::string& where,
                  std::string& error);

}  // namespace kr
