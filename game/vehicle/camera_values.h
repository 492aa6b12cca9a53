// CameraValues: one follow-camera preset of a vehicle, a distance behind it and a height above it
// (metres). A vehicle carries a table of them (VehicleController::_cameraVal) that the course zones,
// the start of play and the get-in sequence pick from by index.
#pragma once

namespace kickramp {

struct CameraValues {
  float _fDistance = 0;
  float _fHeight = 0;
  float fDistance() const { return _fDistance; }
  float fHeight() const { return _fHeight; }
};

// What each index of a vehicle's preset table is for.
namespace camera_preset {
inline constexpr int RampEntry = 0;
inline constexpr int RampExitAndLoop = 1;
inline constexpr int JumpAndStart = 2;  // also the start of play
inline constexpr int Speed300 = 3;      // also the driver's get-in sequence
inline constexpr int Speed400 = 4;
inline constexpr int VerticalRamp = 5;
inline constexpr int Speed350 = 6;
inline constexpr int Count = 7;
}  // namespace camera_preset

}  // namespace kickramp
