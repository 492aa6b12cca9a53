// The game's category and screen orientation as the ad manager's scene values give them. The
// category picks the menu-ad file on the configuration server; the orientation picks the element of
// that file that lists the menu ads. The numbers are those scene files and scripts use.
#pragma once

namespace kickramp {

enum class GameCategory : int {
  Driving = 0,
  Simulation = 1,
  Action = 2,
  Racing = 3,
  Casual = 4,
  Tapping = 5,
  Match3 = 6,
  Other = 7,
};

enum class GameResolution : int { LandScape = 0, Portrait = 1 };

// "Driving.xml" ... "Match3.xml"; Other has the file "Innovative.xml". A value outside the
// enumeration gets the Other file.
const char* MenuAdFileName(GameCategory category);
// "LandScape" or "Portrait".
const char* OrientationElementName(GameResolution resolution);

}  // namespace kickramp
