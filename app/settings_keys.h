// The settings keys the game reads, as docs/settings.md documents them. A key in the settings file
// that is not one of them is most likely a misspelling, which would otherwise go unnoticed: the key
// a module reads keeps its default.
#pragma once

#include <string>
#include <vector>

namespace kr {

class Logger;
class Settings;

// Every documented key but those of the "ads" table, which the ads service checks itself.
const std::vector<std::string>& KnownSettingsKeys();

// The known key closest to `key` by edit distance (ties: the first in the list).
std::string NearestSettingsKey(const std::string& key);

// Logs a warning for each key of `settings` that is not known, naming the nearest known key.
// Returns how many were unknown.
int WarnUnknownSettings(const Settings& settings, Logger& log);

}  // namespace kr
