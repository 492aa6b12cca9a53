// Course files: one level's course as a list of pieces with their parameters (content/levels/).
//
//   {
//     "level": 1, "levelScore": 500, "playerHealth": 3, "parkingTime": 2,
//     "startSpeed": 150,            // km/h: the vehicle's own top speed before any zone changes it
//     "width": 12,                  // road width, metres
//     "failDepth": 40,              // metres below the lowest road to the fail floor
//     "pieces": [
//       { "type": "checkpoint" },   // the first piece is checkpoint 0, the start
//       { "type": "straight", "length": 80 },
//       { "type": "jump", "angle": 12 },
//       { "type": "parking", "isBack": true }
//     ]
//   }
//
// Pieces are laid end to end along the road; markers (boxes, save points, side fail zones) sit at
// the end of the piece before them and take no road of their own. Every piece type, its keys,
// defaults and ranges are listed in docs/scenes.md and in kPieceSchemas (course.cpp). Parsing is
// strict: an unknown key, a value of the wrong kind or out of range, a missing start or a missing
// finish is an error naming the file, the piece (index and type) and the key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/state/game_enums.h"

namespace kr {
class ContentFiles;
}

namespace kickramp {

enum class PieceType {
  Checkpoint,    // a short flat road with the checkpoint; the first one is the start
  Straight,      // flat road, optionally turning
  Ramp,          // a slope up (or down, with a negative height) to a new road height
  Jump,          // takeoff ramp, gap, landing deck, way down
  Loop,          // a vertical loop, exit shifted sideways past the entry
  SpeedSection,  // flat road whose entry zone retunes the engine (300, 350 or 400 km/h)
  VerticalRamp,  // a steep curved kicker with a long landing deck
  FailZone,      // marker: a "LevelFail" volume beside or on the road
  Parking,       // the parking bay that completes the level
  Finish,        // a finish body with its decoration
  SurpriseBox,   // marker: a blueprint or lucky box
  SavePoint,     // marker: a save point volume
  Traffic,       // flat road with traffic vehicles on a route
  Pedestrians,   // flat road with pedestrians standing on it
  Helicopter,    // flat road under a helicopter and its trigger zone
  Obstacle,      // marker: a block on the road that costs health when the vehicle crashes into it
  Props,         // marker: soccer balls and bowling pins standing on the road, pushed by the vehicle
};

const char* PieceTypeName(PieceType t);  // the "type" text of the file

// A finish body's decoration by its name in course and level files ("BasketBall", "Dinosaur",
// "Toilet"); false for any other name.
bool FinishDecorationOf(std::string_view name, FinishType& out);
// The decoration's name; null for None, which has no finish body.
const char* FinishDecorationName(FinishType decoration);

struct PieceSpec {
  PieceType type = PieceType::Straight;
  int index = 0;  // position in the file's "pieces"
  // Parameters; each type reads only its own (see kPieceSchemas), the rest keep these values.
  float length = 0;     // metres along the road
  float turn = 0;       // degrees, positive turns right
  float height = 0;     // metres: rise of a ramp, height of a fail volume or a helicopter
  float angle = 0;      // degrees: takeoff angle of a jump or vertical ramp
  float takeoff = 0;    // metres: ground length of a jump's takeoff ramp
  float radius = 0;     // metres: loop radius, vertical ramp curve radius
  float offset = 0;     // metres sideways from the road centre, positive to the right
  float zoneWidth = 0;  // metres: width of a fail volume
  int speed = 0;        // km/h: speed section value, traffic speed
  int count = 0;        // traffic vehicles, pedestrians
  int BoxNumber = 0;    // lucky box identity across launches
  bool boosters = false;
  bool lucky = false;
  bool help = false;     // a blueprint box with the blueprint help zone before it
  bool isBack = false;   // the bay's back marker counts as in from the start
  bool isMoveable = true;
  FinishType decoration = FinishType::None;
};

struct Course {
  std::string file;  // content path, for messages
  int level = 1;
  int levelScore = 0;
  float playerHealth = 3;
  float parkingTime = 2;
  float startSpeed = 150;
  float width = 12;
  float failDepth = 40;
  std::vector<PieceSpec> pieces;
};

// Parses course text. False with `error` set ("levels/level1.json: piece 3 (jump): angle: ...").
bool ParseCourse(const std::string& text, const std::string& file, Course& out, std::string& error);
// Reads and parses the file at `path`; `file` names it in messages.
bool LoadCourseFile(const std::string& path, const std::string& file, Course& out, std::string& error);
// The same for the content path `file`, read through the game's content files.
bool LoadCourseFile(const kr::ContentFiles& content, const std::string& file, Course& out, std::string& error);

}  // namespace kickramp
