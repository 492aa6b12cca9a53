/*
 * Converts between key codes and their text names through one table indexed by the code. KeyName
 * indexes it directly, while KeyFromName tries two aliases and then scans it, ignoring case.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace kr {

namespace {

// Entries must stand in the order of the Key enumerators, because the position is the code:
// Key::Num0 is 27, so kNames[27] is "0". A forgotten entry would still compile and leave a null
// pointer at the end.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",  "A",         "B",          "C",        "D",         "E",       "F",        "G",  "H",  "I",  "J",
    "K",     "L",         "M",          "N",        "O",         "P",       "Q",        "R",  "S",  "T",  "U",
    "V",     "W",         "X",          "Y",        "Z",         "0",       "1",        "2",  "3",  "4",  "5",
    "6",     "7",         "8",          "9",        "Space",     "Enter",   "Escape",   "Backspace", "Tab",
    "Left",  "Right",     "Up",         "Down",     "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
    "RightAlt", "F1",     "F2",         "F3",       "F4",        "F5",      "F6",       "F7", "F8", "F9", "F10",
    "F11",   "F12",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string KeyName(Key k) {
  int i = static_cast<int>(k);
  if (i < 0 || i >= kKeyCount) return "None";
  return kNames[static_cast<std::size_t>(i)];
}

// The scan starts at 1, so "None" is refused like an unknown name, and `out` is written only on
// success.
bool KeyFromName(std::string_view name, Key& out) {
  if (SameIgnoringCase(name, "Return")) { out = Key::Enter; return true; }
  if (SameIgnoringCase(name, "Back")) { out = Key::Escape; return true; }
  for (int i = 1; i < kKeyCount; ++i)
    if (SameIgnoringCase(name, kNames[static_cast<std::size_t>(i)])) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

}  // namespace kr
