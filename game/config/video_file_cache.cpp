/*
 * Keeps the stored name of a video entry and the file on disk in step, so that a file present
 * under the stored name can be taken as the entry's current video.
 */
#include "game/config/video_file_cache.h"

#include <filesystem>
#include <system_error>

#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {

// Deletes a regular file; an absent one is no failure.
void DeleteIfPresent(const std::string& path, std::string& warning) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  // remove also returns false when the file vanished after the check above; only a set error code
  // is a failure worth reporting.
  if (!std::filesystem::remove(path, ec) && ec) warning = "cannot delete " + path + ": " + ec.message();
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is given explicitly because a view built from the bare literal would end at the
  // NUL and not search for it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string VideoFilePath(const std::string& dataDir, const std::string& name) { return dataDir + "/" + name; }

bool StoreVideoFileName(kr::Prefs& prefs, const std::string& dataDir, const NumberedStringKey& key, int n,
                        const std::string& value, std::string& warning) {
  warning.clear();
  if (!IsPlainFileName(value)) {
    warning = "video file name \"" + value + "\" of entry " + std::to_string(n) +
              " is not a plain file name; the entry gets no local file";
    return false;
  }
  const std::string fresh = value + std::string(kVideoFileSuffix);
  const std::string old = key.Get(prefs, n);
  key.Set(prefs, n, fresh);
  if (!old.empty()) {
    // An unchanged name keeps its file, which spares a new download.
    if (old != fresh && IsPlainFileName(old)) DeleteIfPresent(VideoFilePath(dataDir, old), warning);
  } else {
    DeleteIfPresent(VideoFilePath(dataDir, fresh), warning);
  }
  return true;
}

}  // namespace kickramp
