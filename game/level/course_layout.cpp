#include "game/level/course_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/vehicle/course_zones.h"

namespace kickramp {

using kr::Quat;
using kr::Vec3;

namespace {

constexpr float kRailHeight = 1.0f;
constexpr float kRailThickness = 0.5f;
constexpr float kZoneHeight = 8.0f;     // trigger volumes reach this far above the road
constexpr float kZoneDepth = 4.0f;      // and this far along it
constexpr float kWayDownAngle = 10.0f;  // degrees of the slope from a landing deck back down
constexpr float kArcStep = 1.5f;        // metres of curved road per slab (loops, kickers)
constexpr float kTurnStep = 5.0f;       // degrees of turn per slab of a curved straight

float Rad(float deg) { return deg * kr::kDeg2Rad; }
float Ms(float kmh) { return kmh / 3.6f; }

Quat Yaw(float yaw) { return Quat::Euler({0, yaw, 0}); }

class Layout {
 public:
  Layout(const Course& c, CourseLayout& out) : c_(c), out_(out), speed_{c.startSpeed} {}

  bool Run(std::string& error) {
    for (const PieceSpec& p : c_.pieces) {
      PlacedPiece placed;
      placed.index = p.index;
      placed.type = p.type;
      char name[64];
      std::snprintf(name, sizeof name, "%02d %s", p.index, PieceTypeName(p.type));
      placed.name = name;
      placed.entry = pose_;
      placed.speedKmh = speed_.kmh;
      piece_ = &placed;
      if (!Place(p, error)) return false;
      placed.exit = pose_;
      out_.pieces.push_back(std::move(placed));
    }
    piece_ = nullptr;
    // A wall closes the road after the last piece.
    Part wall = BoxOnRoad(PartKind::Rail, "EndWall", 0.5f, 0, {c_.width + 2 * kRailThickness, 3, 1}, 0);
    out_.extras.push_back(wall);
    Track(wall);
    // The fail floor catches whatever falls off the course.
    Part floor;
    floor.kind = PartKind::FailTrigger;
    floor.name = std::string(zones::LevelFail);
    float margin = 300;
    floor.position = {(min_.x + max_.x) / 2, min_.y - c_.failDepth - 5, (min_.z + max_.z) / 2};
    floor.size = {max_.x - min_.x + 2 * margin, 10, max_.z - min_.z + 2 * margin};
    out_.extras.push_back(floor);
    return true;
  }

 private:
  float W() const { return c_.width; }
  Vec3 Up() const { return Vec3::Up(); }

  void Track(const Part& p) {
    Vec3 h = p.size * 0.5f;
    float reach = std::max({h.x, h.y, h.z});
    for (int a = 0; a < 3; ++a) {
      float v = a == 0 ? p.position.x : a == 1 ? p.position.y : p.position.z;
      float& lo = a == 0 ? min_.x : a == 1 ? min_.y : min_.z;
      float& hi = a == 0 ? max_.x : a == 1 ? max_.y : max_.z;
      lo = std::min(lo, v - reach);
      hi = std::max(hi, v + reach);
    }
  }

  Part& Add(Part p) {
    if (p.kind == PartKind::Road || p.kind == PartKind::Rail) Track(p);
    piece_->parts.push_back(std::move(p));
    return piece_->parts.back();
  }

  // A box standing on the road at `along` metres ahead of the current pose and `across` to the
  // right, its bottom `lift` above the surface, turned with the road.
  Part BoxOnRoad(PartKind kind, std::string name, float along, float across, Vec3 size, float lift) const {
    Part p;
    p.kind = kind;
    p.name = std::move(name);
    p.position = pose_.position + pose_.Forward() * along + pose_.Right() * across + Up() * (lift + size.y / 2);
    p.rotation = Yaw(pose_.yaw);
    p.size = size;
    return p;
  }

  void AddZone(std::string_view zone, float along, float height = kZoneHeight, float depth = kZoneDepth) {
    Add(BoxOnRoad(PartKind::Zone, std::string(zone), along, 0, {W(), height, depth}, 0));
    Enter(zone);
  }

  void Enter(std::string_view zone) {
    speed_.Enter(zone);
    if (zone == zones::SpeedMax300 || zone == zones::SpeedMax350 || zone == zones::SpeedMax400 ||
        zone == zones::CircelEntry || zone == zones::CircelExit)
      fastZone_ = true;
    else if (zone == zones::RampEntryCamera || zone == zones::JumpEntryCamera || zone == zones::ShowVerticalRamp)
      fastZone_ = false;
  }

  // A slab whose top surface runs from `a` to `b`, its top facing `up` (perpendicular to b - a).
  Part Slab(std::string name, Vec3 a, Vec3 b, Vec3 up, float width, float overlap = 0) const {
    Vec3 along = b - a;
    Part p;
    p.kind = PartKind::Road;
    p.name = std::move(name);
    p.rotation = Quat::LookRotation(along, up);
    Vec3 n = p.rotation * Vec3::Up();
    p.position = (a + b) * 0.5f - n * (kRoadThickness / 2);
    p.size = {width, kRoadThickness, along.Length() + overlap};
    return p;
  }

  // Flat road of `length` with rails from the current pose; the pose moves to its end.
  void FlatRoad(float length, const char* name = "Road", bool rails = true) {
    Vec3 a = pose_.position, b = a + pose_.Forward() * length;
    Add(Slab(name, a, b, Up(), W()));
    if (rails) {
      for (float side : {-1.0f, 1.0f})
        Add(BoxOnRoad(PartKind::Rail, side < 0 ? "RailLeft" : "RailRight", length / 2,
                      side * (W() / 2 + kRailThickness / 2), {kRailThickness, kRailHeight, length}, 0));
    }
    pose_.position = b;
  }

  void TurningRoad(float length, float turn) {
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / kTurnStep)));
    float step = turn / n;
    float radius = length / Rad(std::fabs(turn));
    float chord = 2 * radius * std::sin(Rad(std::fabs(step)) / 2);
    float overlap = W() * std::tan(Rad(std::fabs(step)) / 2);
    for (int i = 0; i < n; ++i) {
      RoadPose mid = pose_;
      mid.yaw = pose_.yaw + step / 2;
      Vec3 a = pose_.position, b = a + mid.Forward() * chord;
      Add(Slab("Road", a, b, Up(), W(), overlap));
      for (float side : {-1.0f, 1.0f}) {
        float scale = (radius + side * (turn > 0 ? -1.0f : 1.0f) * W() / 2) / radius;
        Part rail;
        rail.kind = PartKind::Rail;
        rail.name = side < 0 ? "RailLeft" : "RailRight";
        rail.rotation = Yaw(mid.yaw);
        rail.position = (a + b) * 0.5f + mid.Right() * (side * (W() / 2 + kRailThickness / 2)) + Up() * (kRailHeight / 2);
        rail.size = {kRailThickness, kRailHeight, chord * scale + overlap};
        Add(rail);
      }
      pose_.position = b;
      pose_.yaw += step;
    }
  }

  // A straight slope of `ground` metres rising by `rise`; the pose moves to its top.
  void Slope(const char* name, float ground, float rise) {
    Vec3 a = pose_.position, b = a + pose_.Forward() * ground + Up() * rise;
    Vec3 along = (b - a).Normalized();
    Vec3 up = kr::Cross(along, pose_.Right());
    Add(Slab(name, a, b, up, W()));
    pose_.position = b;
  }

  // Flight length of a point leaving the road at `kmh`, `angle` degrees up, until it is back at the
  // height it left from.
  static float FlightLength(float kmh, float angle) {
    float v = Ms(kmh);
    return v * v * std::sin(2 * Rad(angle)) / kGravity;
  }

  // From a lip at the current pose: the gap with its fail volume, the landing deck at lip height
  // (with the "JumpExitCamera" zone over it when `exitZone`) and the slope back down by `drop`.
  void GapAndDeck(float kmh, float angle, float drop, bool exitZone) {
    float flight = FlightLength(kmh, angle);
    float gap = kGapFraction * flight, deckEnd = kDeckEndFraction * flight;
    Add(BoxOnRoad(PartKind::FailTrigger, std::string(zones::LevelFail), gap / 2, 0, {W() + 40, 8, gap + 10},
                  -drop - 10));
    if (exitZone)
      Add(BoxOnRoad(PartKind::Zone, std::string(zones::JumpExitCamera), (gap + deckEnd) / 2, 0,
                    {W(), kZoneHeight, deckEnd - gap}, 0));
    pose_.position = pose_.position + pose_.Forward() * gap;
    FlatRoad(deckEnd - gap, "Deck");
    Slope("WayDown", drop / std::tan(Rad(kWayDownAngle)), -drop);
  }

  // A concave arc of `radius` turning the road up by `degrees` from the current pose.
  void ArcUp(const char* name, float radius, float degrees, float lateralShift = 0) {
    RoadPose start = pose_;
    float total = Rad(degrees);
    int n = std::max(4, static_cast<int>(std::ceil(radius * total / kArcStep)));
    auto point = [&](float t) {
      return start.position + start.Forward() * (radius * std::sin(t)) + Up() * (radius * (1 - std::cos(t))) +
             start.Right() * (lateralShift * t / total);
    };
    for (int i = 0; i < n; ++i) {
      float t0 = total * i / n, t1 = total * (i + 1) / n, tm = (t0 + t1) / 2;
      Vec3 inward = start.Forward() * -std::sin(tm) + Up() * std::cos(tm);
      Vec3 a = point(t0), b = point(t1);
      char nm[48];
      std::snprintf(nm, sizeof nm, "%s %d", name, i);
      // Slabs meet at creases on the inside of the curve; the small overlap closes the outer seams.
      Add(Slab(nm, a, b, inward, W(), 0.15f * (b - a).Length()));
    }
    pose_.position = point(total);
  }

  // Lays out one piece through the builder of its type. A builder that refuses the piece says why
  // in `problem`, which follows the piece's file and index in `error`.
  bool Place(const PieceSpec& p, std::string& error);

  struct PieceBuilder {
    PieceType type;
    bool (Layout::*build)(const PieceSpec& p, std::string& problem);
  };
  static const PieceBuilder kBuilders[];

  bool PlaceCheckpoint(const PieceSpec& p, std::string& problem) {
    int k = out_.checkpointCount++;
    float length = k == 0 ? 30.0f : 16.0f;
    if (k > 0) {
      Part t = BoxOnRoad(PartKind::CheckpointTrigger, "CheckpointTrigger " + std::to_string(k), 1.5f, 0,
                         {W(), kZoneHeight, 3}, 0);
      t.number = k;
      Add(t);
    }
    // The start point stands past the trigger, so a vehicle that restarts here is not counted again.
    Part s;
    s.kind = PartKind::CheckpointSpawn;
    s.name = "CheckPoint " + std::to_string(k);
    s.number = k;
    s.position = pose_.position + pose_.Forward() * 10 + Up() * kSpawnLift;
    s.rotation = Yaw(pose_.yaw);
    Add(s);
    FlatRoad(length);
    return true;
  }

  bool PlaceStraight(const PieceSpec& p, std::string& problem) {
    if (p.turn != 0 && fastZone_) {
      // A speed section or a loop has raised the top speed and nothing has lowered it since:
      // the turn must hold that speed.
      float v = Ms(speed_.kmh);
      float radius = p.length / Rad(std::fabs(p.turn));
      float least = v * v / (kTurnGrip * kGravity);
      if (radius < least) {
        char msg[220];
        std::snprintf(msg, sizeof msg,
                      ": turn: a turn of %.0f degrees over %.0f m (radius %.0f m) cannot be taken at the %.0f km/h "
                      "the zones before it give; it needs a length of at least %.0f m",
                      std::fabs(p.turn), p.length, radius, speed_.kmh, least * Rad(std::fabs(p.turn)));
        problem = msg;
        return false;
      }
    }
    if (p.turn == 0) FlatRoad(p.length);
    else TurningRoad(p.length, p.turn);
    return true;
  }

  bool PlaceRamp(const PieceSpec& p, std::string& problem) {
    if (p.height > 0) {
      AddZone(zones::RampEntryCamera, 2);
      Add(BoxOnRoad(PartKind::Zone, std::string(zones::RampExitCamera), p.length - 2, 0, {W(), kZoneHeight, kZoneDepth},
                    p.height - 2));
      Enter(zones::RampExitCamera);
    }
    Slope("Ramp", p.length, p.height);
    return true;
  }

  bool PlaceJump(const PieceSpec& p, std::string& problem) {
    AddZone(zones::RampEntryCamera, 2);
    piece_->speedKmh = speed_.kmh;  // the takeoff speed: what the gap is sized for
    float kmh = speed_.kmh;
    float rise = p.takeoff * std::tan(Rad(p.angle));
    Add(BoxOnRoad(PartKind::Zone, std::string(zones::RampExitCamera), p.takeoff - 3, 0, {W(), kZoneHeight, kZoneDepth},
                  rise - 3));
    Enter(zones::RampExitCamera);
    Slope("Takeoff", p.takeoff, rise);
    // Air time starts just past the lip.
    Add(BoxOnRoad(PartKind::Zone, std::string(zones::JumpEntryCamera), 2.5f, 0, {W() + 4, 14, 5}, -2));
    Enter(zones::JumpEntryCamera);
    GapAndDeck(kmh, p.angle, rise, true);
    return true;
  }

  bool PlaceLoop(const PieceSpec& p, std::string& problem) {
    float v = Ms(speed_.kmh);
    float largest = kLoopSpeedMargin * v * v / (5 * kGravity);
    if (p.radius > largest) {
      float need = std::sqrt(5 * kGravity * p.radius / kLoopSpeedMargin) * 3.6f;
      char msg[200];
      std::snprintf(msg, sizeof msg,
                    ": radius: a loop of %.0f m needs an entry speed of %.0f km/h, the top speed here is %.0f km/h "
                    "(largest radius %.1f m)",
                    p.radius, need, speed_.kmh, largest);
      problem = msg;
      return false;
    }
    AddZone(zones::CircelEntry, 5);
    FlatRoad(10, "Road", true);
    float shift = W() + 2;
    RoadPose start = pose_;
    ArcUp("Loop", p.radius, 360, shift);
    pose_ = start;
    pose_.position = start.position + start.Right() * shift;
    AddZone(zones::CircelExit, 5);
    FlatRoad(10);
    return true;
  }

  bool PlaceSpeedSection(const PieceSpec& p, std::string& problem) {
    auto zone = zones::SpeedSectionZone(p.speed);
    AddZone(*zone, 2);
    if (p.boosters) AddZone(zones::BoostersOn, 7);
    FlatRoad(p.length);
    return true;
  }

  bool PlaceVerticalRamp(const PieceSpec& p, std::string& problem) {
    AddZone(zones::ShowVerticalRamp, 4);
    piece_->speedKmh = speed_.kmh;
    float kmh = speed_.kmh;
    FlatRoad(10);
    float rise = p.radius * (1 - std::cos(Rad(p.angle)));
    RoadPose foot = pose_;
    ArcUp("Kicker", p.radius, p.angle);
    pose_.yaw = foot.yaw;
    GapAndDeck(kmh, p.angle, rise, false);
    return true;
  }

  bool PlaceFailZone(const PieceSpec& p, std::string& problem) {
    Part f = BoxOnRoad(PartKind::FailTrigger, std::string(zones::LevelFail), p.length / 2, p.offset,
                       {p.zoneWidth, p.height, p.length}, 0);
    Add(f);
    return true;
  }

  bool PlaceParking(const PieceSpec& p, std::string& problem) {
    FlatRoad(20);
    Part bay;
    bay.kind = PartKind::ParkingBay;
    bay.name = "ParkingBay";
    bay.position = pose_.position + pose_.Forward() * 7;
    bay.rotation = Yaw(pose_.yaw);
    bay.flag = p.isBack;
    Add(bay);
    FlatRoad(14);
    return true;
  }

  bool PlaceFinish(const PieceSpec& p, std::string& problem) {
    Part body;
    body.kind = PartKind::FinishBody;
    body.name = "Finish";
    body.decoration = p.decoration;
    body.position = pose_.position + pose_.Forward() * (p.length - 10);
    body.rotation = Yaw(pose_.yaw);
    FlatRoad(p.length);
    Add(body);
    return true;
  }

  bool PlaceSurpriseBox(const PieceSpec& p, std::string& problem) {
    Part box;
    box.kind = p.lucky ? PartKind::LuckyBox : PartKind::BlueprintBox;
    box.name = p.lucky ? "CollectableObjectLuckyBox" : "SurpriseBox";
    box.number = p.BoxNumber;
    box.position = pose_.position + pose_.Right() * p.offset;
    box.rotation = Yaw(pose_.yaw);
    Add(box);
    if (p.help)
      Add(BoxOnRoad(PartKind::HelpTrigger, "BluePrintHelp", -20, 0, {W(), kZoneHeight, 3}, 0));
    return true;
  }

  bool PlaceProps(const PieceSpec& p, std::string& problem) {
    // Two rows across the road, balls and pins in turn, 1.2 m apart around the offset.
    for (int i = 0; i < p.count; ++i) {
      Part prop;
      prop.kind = PartKind::Prop;
      prop.flag = i % 2 == 0;
      prop.name = std::string(prop.flag ? "SoccerBall " : "BowlingPin ") + std::to_string(i);
      const float across = p.offset + ((i / 2) - (p.count - 1) / 4.0f) * 1.2f;
      prop.position = pose_.position + pose_.Forward() * (i % 2 == 0 ? -1.0f : 1.0f) + pose_.Right() * across;
      prop.rotation = Yaw(pose_.yaw);
      Add(prop);
    }
    return true;
  }

  bool PlaceObstacle(const PieceSpec& p, std::string& problem) {
    Add(BoxOnRoad(PartKind::Rail, "Obstacle", 0.75f, p.offset, {p.zoneWidth, 1.5f, 1.5f}, 0));
    return true;
  }

  bool PlaceSavePoint(const PieceSpec& p, std::string& problem) {
    Part s = BoxOnRoad(PartKind::SavePoint, "SavePoint", 0, 0, {W(), kZoneHeight, 3}, 0);
    Add(s);
    return true;
  }

  bool PlaceTraffic(const PieceSpec& p, std::string& problem) {
    int route = routes_++;
    float lane = W() / 4;
    RoadPose start = pose_;
    // A closed route: out on the right lane, back on the left one.
    Vec3 corners[4] = {
        start.position + start.Forward() * 10 + start.Right() * lane,
        start.position + start.Forward() * (p.length - 10) + start.Right() * lane,
        start.position + start.Forward() * (p.length - 10) - start.Right() * lane,
        start.position + start.Forward() * 10 - start.Right() * lane,
    };
    for (int i = 0; i < 4; ++i) {
      Part w;
      w.kind = PartKind::Waypoint;
      w.name = "Waypoint " + std::to_string(i);
      w.number = route;
      w.position = corners[i];
      w.rotation = Yaw(start.yaw);
      Add(w);
    }
    for (int i = 0; i < p.count; ++i) {
      // Spread over both lanes, alternating, facing the way their lane runs.
      bool out = i % 2 == 0;
      float t = (i / 2 + 0.5f) / ((p.count + 1) / 2);
      Part car;
      car.kind = PartKind::TrafficVehicle;
      car.name = "TrafficCar " + std::to_string(i);
      car.number = route;
      car.flag = out;
      car.speed = Ms(static_cast<float>(p.speed));
      car.position = start.position + start.Forward() * (10 + t * (p.length - 20)) +
                     start.Right() * (out ? lane : -lane);
      car.rotation = Yaw(start.yaw + (out ? 0 : 180));
      Add(car);
    }
    FlatRoad(p.length);
    return true;
  }

  bool PlacePedestrians(const PieceSpec& p, std::string& problem) {
    RoadPose start = pose_;
    for (int i = 0; i < p.count; ++i) {
      Part ped;
      ped.kind = PartKind::Pedestrian;
      ped.name = "Pedestrian " + std::to_string(i);
      ped.flag = i % 2 == 0;
      ped.position = start.position + start.Forward() * (p.length * (i + 1) / (p.count + 1)) +
                     start.Right() * ((i % 2 == 0 ? 1 : -1) * W() / 4);
      ped.rotation = Yaw(start.yaw + 90);
      Add(ped);
    }
    FlatRoad(p.length);
    return true;
  }

  bool PlaceHelicopter(const PieceSpec& p, std::string& problem) {
    RoadPose start = pose_;
    Part heli;
    heli.kind = PartKind::Helicopter;
    heli.name = "Helicopter";
    heli.flag = p.isMoveable;
    heli.position = start.position + start.Forward() * (p.length / 2) + Up() * p.height;
    heli.rotation = Yaw(start.yaw + 90);
    // The trigger zone under it: across the road, from the road up, a little before it.
    heli.size = {W(), p.height, 6};
    Add(heli);
    Part target;
    target.kind = PartKind::HelicopterMovePoint;
    target.name = "HelicopterMovePoint";
    target.position = heli.position + start.Right() * 40;
    target.rotation = heli.rotation;
    Add(target);
    FlatRoad(p.length);
    return true;
  }

  const Course& c_;
  CourseLayout& out_;
  zones::TopSpeedModel speed_;
  bool fastZone_ = false;  // a speed section or loop set the top speed and no zone lowered it since
  RoadPose pose_;
  PlacedPiece* piece_ = nullptr;
  int routes_ = 0;
  Vec3 min_{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 max_{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
};

const Layout::PieceBuilder Layout::kBuilders[] = {
    {PieceType::Checkpoint, &Layout::PlaceCheckpoint},
    {PieceType::Straight, &Layout::PlaceStraight},
    {PieceType::Ramp, &Layout::PlaceRamp},
    {PieceType::Jump, &Layout::PlaceJump},
    {PieceType::Loop, &Layout::PlaceLoop},
    {PieceType::SpeedSection, &Layout::PlaceSpeedSection},
    {PieceType::VerticalRamp, &Layout::PlaceVerticalRamp},
    {PieceType::FailZone, &Layout::PlaceFailZone},
    {PieceType::Parking, &Layout::PlaceParking},
    {PieceType::Finish, &Layout::PlaceFinish},
    {PieceType::SurpriseBox, &Layout::PlaceSurpriseBox},
    {PieceType::Props, &Layout::PlaceProps},
    {PieceType::Obstacle, &Layout::PlaceObstacle},
    {PieceType::SavePoint, &Layout::PlaceSavePoint},
    {PieceType::Traffic, &Layout::PlaceTraffic},
    {PieceType::Pedestrians, &Layout::PlacePedestrians},
    {PieceType::Helicopter, &Layout::PlaceHelicopter},
};

bool Layout::Place(const PieceSpec& p, std::string& error) {
  const std::string where = c_.file + ": piece " + std::to_string(p.index) + " (" + PieceTypeName(p.type) + ")";
  for (const PieceBuilder& b : kBuilders) {
    if (b.type != p.type) continue;
    std::string problem;
    if ((this->*b.build)(p, problem)) return true;
    error = where + problem;
    return false;
  }
  error = where + ": unknown piece";
  return false;
}

}  // namespace

Vec3 RoadPose::Forward() const { return {std::sin(Rad(yaw)), 0, std::cos(Rad(yaw))}; }
Vec3 RoadPose::Right() const { return {std::cos(Rad(yaw)), 0, -std::sin(Rad(yaw))}; }

bool LayOutCourse(const Course& course, CourseLayout& out, std::string& error) {
  CourseLayout result;
  Layout l(course, result);
  if (!l.Run(error)) return false;
  out = std::move(result);
  return true;
}

}  // namespace kickramp
