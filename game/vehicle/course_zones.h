// Names of the course's trigger zones and the top speed each one sets on the player vehicle.
//
// The player vehicle recognises a zone by a substring of the entering collider's name (a collider is
// named after its object), so the course builder names each zone's object exactly as below. The
// speeds (km/h) are the vehicle's top speed once it has entered the zone; the course builder sizes
// jumps, loops and vertical ramps for them (game/level/course_layout.h).
#pragma once

#include <optional>
#include <string_view>

namespace kickramp::zones {

inline constexpr std::string_view RampEntryCamera = "RampEntryCamera";
inline constexpr std::string_view RampExitCamera = "RampExitCamera";
inline constexpr std::string_view CircelEntry = "CircelEntry";
inline constexpr std::string_view CircelExit = "CircelExit";
inline constexpr std::string_view JumpEntryCamera = "JumpEntryCamera";
inline constexpr std::string_view JumpExitCamera = "JumpExitCamera";
inline constexpr std::string_view MyChar = "MyChar";
inline constexpr std::string_view LevelFail = "LevelFail";
inline constexpr std::string_view SpeedMax300 = "CameraGoAway_Speed_Max_300";
inline constexpr std::string_view SpeedMax400 = "CameraGoAway_Speed_Max_400";
inline constexpr std::string_view SpeedMax350 = "CameraGoAway_Speed_Max_350";
inline constexpr std::string_view ShowVerticalRamp = "ShowVerticalRamp";
inline constexpr std::string_view BoostersOn = "Boosters_on";
inline constexpr std::string_view HeliTrigger = "HeliTrigger";

// The vehicle's top speed along the course as the zones change it. "JumpEntryCamera" lowers it only
// after a zone that changed the engine (a ramp exit, a loop, a speed section, a vertical ramp).
struct TopSpeedModel {
  float kmh;
  bool speedChanged = false;
  // Applies the zone named `zone`; unknown names change nothing.
  void Enter(std::string_view zone);
};

// The speed section zone of `kmh` (300, 350 or 400); empty for other values.
std::optional<std::string_view> SpeedSectionZone(int kmh);

}  // namespace kickramp::zones
