/*
 * Turns the typed key descriptors into calls on the preference store. Plain keys pass their own
 * name and fallback straight on, while numbered keys first build the stored name from N, so Get
 * and Set with the same N meet at the same entry. The descriptors hold no saved values, so a read
 * goes to the store it is given.
 */
#include "game/state/pref_keys.h"

#include "engine/prefs/prefs.h"

namespace kickramp {

namespace {
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

// Joins the parts with no separator: prefix "A", number 7 and suffix "_B" give "A7_B".
std::string Compose(std::string_view prefix, int n, std::string_view suffix) {
  std::string s(prefix);
  s += std::to_string(n);
  s += suffix;
  return s;
}
}  // namespace

int IntKey::Get(const kr::Prefs& p) const { return p.GetInt(name, fallback); }
void IntKey::Set(kr::Prefs& p, int value) const { p.SetInt(name, value); }
bool IntKey::Exists(const kr::Prefs& p) const { return p.HasKey(name); }

std::string StringKey::Get(const kr::Prefs& p) const { return p.GetString(name, fallback); }
void StringKey::Set(kr::Prefs& p, std::string_view value) const { p.SetString(name, value); }
bool StringKey::Exists(const kr::Prefs& p) const { return p.HasKey(name); }

// The match is exact, so "True" or "1" reads as false, and so does an absent key. Exists tells an
// absent flag from one stored as "false".
bool FlagKey::Get(const kr::Prefs& p) const { return p.GetString(name, "") == kTrue; }
void FlagKey::Set(kr::Prefs& p, bool value) const { p.SetString(name, value ? kTrue : kFalse); }
bool FlagKey::Exists(const kr::Prefs& p) const { return p.HasKey(name); }

std::string NumberedIntKey::Name(int n) const { return Compose(prefix, n, suffix); }
int NumberedIntKey::Get(const kr::Prefs& p, int n) const { return p.GetInt(Name(n), fallback); }
void NumberedIntKey::Set(kr::Prefs& p, int n, int value) const { p.SetInt(Name(n), value); }

std::string NumberedStringKey::Name(int n) const { return Compose(prefix, n, ""); }
std::string NumberedStringKey::Get(const kr::Prefs& p, int n) const { return p.GetString(Name(n), ""); }
void NumberedStringKey::Set(kr::Prefs& p, int n, std::string_view value) const { p.SetString(Name(n), value); }

std::string NumberedFlagKey::Name(int n) const { return Compose(prefix, n, ""); }
bool NumberedFlagKey::Get(const kr::Prefs& p, int n) const { return p.GetString(Name(n), "") == kTrue; }
void NumberedFlagKey::Set(kr::Prefs& p, int n, bool value) const { p.SetString(Name(n), value ? kTrue : kFalse); }

}  // namespace kickramp
