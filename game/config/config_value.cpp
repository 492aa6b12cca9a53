/*
 * Converts attribute text to integers, decimals and integer lists. Each parser works on a local
 * value and assigns `out` only after the whole text has been accepted. The list parser hands every
 * piece to the integer parser, so both follow the same rules.
 */
#include "game/config/config_value.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kickramp {

namespace {

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// from_chars takes no leading "+", which hand-edited files do carry.
std::string_view DropPlus(std::string_view s) {
  // A second sign keeps the plus in place, so "+-5" fails in from_chars instead of being read as
  // -5.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') return s.substr(1);
  return s;
}

}  // namespace

bool ParseConfigInt(std::string_view text, int& out) {
  const std::string_view s = DropPlus(Trim(text));
  if (s.empty()) return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // from_chars stops at the first character that does not fit; comparing the end rejects "12x"
  // rather than taking 12.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool ParseConfigDecimal(std::string_view text, float& out) {
  const std::string_view s = DropPlus(Trim(text));
  if (s.empty()) return false;
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  // The fixed format leaves the exponent of "1e3" unread, so the end test rejects it; isfinite
  // rejects "inf" and "nan", which from_chars accepts.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseConfigList(std::string_view text, std::vector<int>& out) {
  std::vector<int> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t cut = text.find('_', start);
    const std::string_view piece = text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    int v = 0;
    // In "3_" the last piece is empty, so the whole list fails here.
    if (!ParseConfigInt(piece, v)) return false;
    values.push_back(v);
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  out = std::move(values);
  return true;
}

}  // namespace kickramp
