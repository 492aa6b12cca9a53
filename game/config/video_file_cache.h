// The local files of the video ads, in the persistent data folder. Entry N of a video list (N from
// 1) has the file named by its "FileName"N with ".MP4" appended; the name in use is kept in the
// preference store under "GameVideoFileName_"N or "MiniGameVideoFileName_"N, so the files and
// their names outlast the run and a video is fetched again only when its name changes or its file
// is missing.
//
// A configured name is used only as a plain file name inside the data folder: a value with a path
// separator, a NUL, or one that is empty, "." or "..", is refused, and the entry then gets no
// local file. Names read back from the store are checked the same way before a file is touched.
#pragma once

#include <string>
#include <string_view>

namespace kr {
class Prefs;
}

namespace kickramp {

struct NumberedStringKey;

inline constexpr std::string_view kVideoFileSuffix = ".MP4";

bool IsPlainFileName(std::string_view name);

// dataDir + "/" + name
std::string VideoFilePath(const std::string& dataDir, const std::string& name);

// Takes "FileName"N = `value` for entry `n` under `key`: stores value + ".MP4"; deletes the file of
// the old stored name when that name differs; when no name was stored yet, deletes a file already
// of the new name, so that the video is fetched fresh. Returns false with `warning` set when the
// value is refused; nothing is stored or deleted then. A file that cannot be deleted is reported in
// `warning` too, and the result is still true.
bool StoreVideoFileName(kr::Prefs& prefs, const std::string& dataDir, const NumberedStringKey& key, int n,
                        const std::string& value, std::string& warning);

}  // namespace kickramp
