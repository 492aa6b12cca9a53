/*
 * Joins the prefix, the place and the error text into one logged warning.
 */
#include "game/ads/ad_error_log.h"

namespace kickramp {

void LogAdError(kr::Logger& log, std::string_view where, std::string_view error) {
  std::string line(kAdErrorPrefix);
  line += ' ';
  line += where;
  line += ": ";
  line += error;
  log.Warning(line);
}

}  // namespace kickramp
