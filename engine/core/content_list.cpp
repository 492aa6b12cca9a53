/*
 * Checks the outer shape of a list file, then passes its entries one by one to the caller's
 * reader, which judges the fields. ReadContentList fetches the text beforehand, and failures
 * travel back as false with a message that ReportUnloadedContentList can log.
 */
#include "engine/core/content_list.h"

#include "engine/core/content_files.h"
#include "engine/core/engine.h"

namespace kr {

bool ParseContentList(std::string_view text, const std::string& file, const char* key, const char* noun,
                      const ContentListEntryReader& read, std::string& error) {
  nlohmann::json doc;
  if (std::string why; !ParseJsonText(text, doc, why)) {
    error = file + ": " + why;
    return false;
  }
  // The tests run left to right, so doc[key] is reached only when the key exists and the lookup
  // cannot insert one.
  if (!doc.is_object() || doc.size() != 1 || !doc.contains(key) || !doc[key].is_array()) {
    error = file + ": expected { \"" + key + "\": [ ... ] }";
    return false;
  }
  const nlohmann::json& entries = doc[key];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string where = file + ": " + noun + " " + std::to_string(i);
    if (!entries[i].is_object()) {
      error = where + ": an entry is an object";
      return false;
    }
    if (!read(entries[i], where)) return false;
  }
  return true;
}

bool BadContentField(const nlohmann::json& entry, const std::string& where, const char* field, const std::string& want,
                     std::string& error) {
  // `field` must be present in `entry`, since [] on a const object cannot supply a missing key.
  error = where + ": " + field + ": expected " + want + ", got " + entry[field].dump();
  return false;
}

bool ReadContentList(const ContentFiles& content, const std::string& file, const char* what, std::string& text,
                     std::string& error) {
  if (content.Read(file, text, error)) return true;
  // Replaces the reader's own reason with one that says which list is meant.
  error = file + ": cannot open the " + what;
  return false;
}

void ReportUnloadedContentList(Engine& engine, const std::string& who, const std::string& error,
                               const char* otherwise) {
  engine.Log().Error(who + ": " + error + "; " + otherwise);
}

}  // namespace kr
