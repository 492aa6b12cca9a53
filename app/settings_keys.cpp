/*
 * Holds the list of accepted settings keys and compares a loaded settings object against it. A key
 * outside the list is measured by edit distance against every entry, so the warning can suggest a
 * likely spelling.
 */
#include "app/settings_keys.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace kr {

const std::vector<std::string>& KnownSettingsKeys() {
  // A key that a module starts to read must be added here too, or setting it draws an unknown-key
  // warning.
  static const std::vector<std::string> keys = {
      "app.id",
      "app.product_name",
      "app.privacy_url",
      "app.terms_url",
      "content.archive",
      "net.connect_timeout_s",
      "net.total_timeout_s",
      "net.max_body_bytes",
      "net.reachability",
      "host.link_opener",
      "host.graphics_memory_mb",
      "window.width",
      "window.height",
      "window.fullscreen",
      "window.vsync",
      "window.resizable",
      "window.title",
      "render.quality",
      "render.graphics_memory_mb",
      "render.offscreen",
      "render.adaptive_resolution",
      "render.gl",
      "ui.font_dir",
      "ui.drag_threshold",
      "ui.safe_area_left",
      "ui.safe_area_right",
      "ui.safe_area_top",
      "ui.safe_area_bottom",
      "audio.backend",
      "audio.frequency",
      "audio.buffer_frames",
      "audio.voices",
      "config.server_url",
      "config.app_url",
      "config.location_url",
      "physics.substeps",
      "vehicle.mobile_input",
      "vehicle.steer_by_accelerometer",
      "vehicle.steer_by_wheel",
  };
  return keys;
}

namespace {

// Levenshtein distance kept in a single row: before pass i, row[j] is the cost of turning the
// first i-1 characters of a into the first j of b. For "ab" and "b" the row goes 0 1, then 1 1,
// then 2 1, giving 1.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite, because the next column needs the old value as its diagonal.
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NearestSettingsKey(const std::string& key) {
  const auto& keys = KnownSettingsKeys();
  // Needs a non-empty list, since front() of an empty vector is undefined.
  std::string best = keys.front();
  std::size_t bestDistance = EditDistance(key, best);
  for (const auto& k : keys) {
    std::size_t d = EditDistance(key, k);
    if (d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

int WarnUnknownSettings(const Settings& settings, Logger& log) {
  const auto& keys = KnownSettingsKeys();
  int unknown = 0;
  for (const auto& [key, value] : settings.All()) {
    // rfind with position 0 matches only at the start of the key. "window.widht" passes neither
    // test and is answered with "window.width", at distance 2.
    if (key.rfind("ads.", 0) == 0 || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    log.Warning("settings: unknown key \"" + key + "\" (did you mean \"" + NearestSettingsKey(key) + "\"?); ignored");
    ++unknown;
  }
  return unknown;
}

}  // namespace kr
