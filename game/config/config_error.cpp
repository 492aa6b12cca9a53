/*
 * Builds the one-line text of a read error, skipping the element or attribute when empty.
 */
#include "game/config/config_error.h"

namespace kickramp {

std::string ConfigError::Describe() const {
  std::string s = file;
  if (!element.empty()) s += ": element \"" + element + "\"";
  if (!attribute.empty()) s += " attribute \"" + attribute + "\"";
  s += ": " + message;
  return s;
}

}  // namespace kickramp
