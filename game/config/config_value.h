// The value syntax of the configuration documents. Every value sits in an attribute:
//  - an integer is a decimal whole number ("90", "-1");
//  - a decimal uses "." as its decimal point ("2.5", "3"), whatever the process locale says;
//  - a list is integers joined by "_" ("3_7_12"); an empty value or an empty piece is not a list.
// Spaces around a number or a list piece are tolerated, as the server's editors leave them.
// A string is taken verbatim and needs no parser.
#pragma once

#include <string_view>
#include <vector>

namespace kickramp {

// Each returns false and leaves `out` unchanged when `text` is not a value of its type (out of the
// type's range included).
bool ParseConfigInt(std::string_view text, int& out);
bool ParseConfigDecimal(std::string_view text, float& out);
bool ParseConfigList(std::string_view text, std::vector<int>& out);

}  // namespace kickramp
