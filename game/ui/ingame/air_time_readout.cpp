#include "game/ui/ingame/air_time_readout.h"

#include <cmath>
#include <cstdio>

namespace kickramp {

std::string FormatAirTime(float seconds) {
  double s = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
  if (std::abs(s) < 0.0005) s = 0;  // a value that rounds to zero reads "0.000", never "-0.000"
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f sec", s);
  return buf;
}

}  // namespace kickramp
