// The course builder's pure part: a parsed course (game/level/course.h) laid out as parts with
// their world transforms, sizes and zone names. No objects are made here; CourseBuilder
// (game/level/course_builder.h) turns the parts into objects, colliders and trigger zones.
//
// Conventions: metres, degrees, km/h for speeds; y up; the course starts at the origin heading +z.
// A box part's position is its centre and `size` its full extents in its own frame (x across the
// road, y up, z along it). A template part's position is the point it stands on (road surface).
//
// Sizing. Jumps, vertical ramps and loops are sized for the top speed the vehicle has where it
// takes them, following the zones it drove through (course_zones.h): a jump's takeoff carries
// "RampEntryCamera" (250 km/h), so every jump is cleared at that speed with its landing deck
// reaching from 0.3 to 1.3 times the flight length (the vehicle still lands at 55 % of the speed
// and up to 14 % above it); a vertical ramp is sized the same way for its "ShowVerticalRamp" speed
// (200 km/h); a loop must be driven round at the speed in force at its entry, so its radius may be
// at most 60 % of v^2 / (5 g), the largest loop a rolling point mass completes. A turn after a
// speed section or a loop, with no ramp, jump or vertical ramp between to lower the top speed, must
// be wide enough to take at that speed with 1 g of cornering (radius >= v^2 / g).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/level/course.h"

namespace kickramp {

enum class PartKind {
  Road,               // solid drivable slab
  Rail,               // solid side barrier or end wall
  Zone,               // trigger volume named after a course zone; only the vehicle reacts to it
  CheckpointSpawn,    // where the vehicle starts from checkpoint `number` (no collider)
  CheckpointTrigger,  // trigger that counts checkpoint `number`
  FailTrigger,        // "LevelFail" trigger that opens the resume offer
  HelpTrigger,        // trigger that opens the blueprint help page
  SavePoint,          // trigger that records a save point
  ParkingBay,         // template: the bay with its front and back markers
  FinishBody,         // template by `decoration`, tagged "Finish"
  BlueprintBox,       // template
  LuckyBox,           // template, `number` is its BoxNumber
  Pedestrian,         // template; `flag` true for a male scream, false for a female one
  TrafficVehicle,     // template on route `number`
  Waypoint,           // a point of route `number`; parts of one route come in route order
  Helicopter,         // template; `size` gives its trigger zone (width, height below, depth)
  HelicopterMovePoint,
  Prop,               // template; `flag` true for a soccer ball, false for a bowling pin
};

struct Part {
  PartKind kind = PartKind::Road;
  std::string name;  // object name; a zone's name is the zone's
  kr::Vec3 position;
  kr::Quat rotation;
  kr::Vec3 size;     // box parts: full extents
  int number = 0;
  bool flag = false;
  float speed = 0;   // m/s: a traffic vehicle's speed along its route
  FinishType decoration = FinishType::None;
};

// Where the road is at a piece boundary: the road surface centre and the heading about y
// (0 along +z, positive turning right).
struct RoadPose {
  kr::Vec3 position;
  float yaw = 0;
  kr::Vec3 Forward() const;
  kr::Vec3 Right() const;
};

struct PlacedPiece {
  int index = 0;
  PieceType type = PieceType::Straight;
  std::string name;  // group object name: index and type, "03 jump"
  RoadPose entry, exit;
  float speedKmh = 0;  // the vehicle's top speed where it takes the piece (what it is sized for)
  std::vector<Part> parts;
};

struct CourseLayout {
  std::vector<PlacedPiece> pieces;
  std::vector<Part> extras;  // the fail floor under the whole course and the wall at its end
  int checkpointCount = 0;
};

// Lays out `course`. False with `error` naming the file and the piece when a piece cannot be sized
// for its speed (a loop too large for its entry speed).
bool LayOutCourse(const Course& course, CourseLayout& out, std::string& error);

// Physical constants of the sizing rules.
inline constexpr float kGravity = 9.81f;              // m/s^2, as the physics world's default
inline constexpr float kRoadThickness = 1.0f;         // m
inline constexpr float kSpawnLift = 0.6f;             // m above the road for a vehicle's origin
inline constexpr float kLoopSpeedMargin = 0.6f;       // radius <= margin * v^2 / (5 g)
inline constexpr float kGapFraction = 0.3f;           // gap as a fraction of the flight length
inline constexpr float kDeckEndFraction = 1.3f;       // landing deck end, same measure
inline constexpr float kTurnGrip = 1.0f;              // g of cornering a turn after a speed zone must allow

}  // namespace kickramp
