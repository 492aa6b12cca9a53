// The HUD's air-time readout: seconds with exactly three decimals and the unit, "1.250 sec".
#pragma once

#include <string>

namespace kickramp {

// Rounded at the third decimal ("12.346 sec" for 12.3456). Not-a-number and
// infinities, which no run produces, read "0.000 sec".
std::string FormatAirTime(float seconds);

}  // namespace kickramp
