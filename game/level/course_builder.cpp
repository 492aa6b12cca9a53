/*
 * Turns one parsed course into scene objects when the builder component is created. Field setters
 * parse course files as a scene sets them; OnCreate then picks a course, has it laid out into
 * placed parts, and Build makes an object for each part through MakePart. Layout order matters,
 * because parts talk through shared members: waypoints fill routes_ before traffic vehicles read
 * it, and a helicopter sets helicopter_ before its move point looks for it. A course that comes
 * from the level list also brings a theme and a far clip distance, and the theme must be known
 * before Build colours the road. Build ends by handing checkpoints, score and health to the
 * scene's managers.
 */
#include "game/level/course_builder.h"

#include <algorithm>
#include <memory>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/waypoint_mover.h"
#include "game/level/car_collision.h"
#include "game/level/car_trigger.h"
#include "game/level/character_ragdoll.h"
#include "game/level/course_layout.h"
#include "game/level/course_scenery.h"
#include "game/level/game_manager.h"
#include "game/level/helicopter_controller.h"
#include "game/level/level_list.h"
#include "game/level/parking.h"
#include "game/level/reset_car_pos.h"
#include "game/level/surprise_box.h"
#include "game/session/level_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"

namespace kickramp {

using kr::Color;
using kr::Object;
using kr::Vec3;

namespace {

// Road colours by piece, so a driver reads the course ahead.
Color RoadColor(PieceType t, const std::string& name) {
  // These names are tested before the piece type, so a rail, end wall or obstacle has the same
  // base colour in whichever piece it stands.
  if (name == "RailLeft" || name == "RailRight") return {0.85f, 0.85f, 0.88f};
  if (name == "EndWall") return {0.8f, 0.15f, 0.1f};
  if (name == "Obstacle") return {0.95f, 0.78f, 0.1f};
  switch (t) {
    case PieceType::Ramp:
    case PieceType::Jump:
      // The drivable parts after the gap stay road grey; what is left of the piece, such as the
      // takeoff, gets the signal orange.
      return name == "Deck" || name == "WayDown" ? Color{0.32f, 0.32f, 0.35f} : Color{0.95f, 0.6f, 0.1f};
    case PieceType::Loop: return name == "Road" ? Color{0.3f, 0.3f, 0.33f} : Color{0.15f, 0.45f, 0.9f};
    case PieceType::SpeedSection: return {0.1f, 0.65f, 0.55f};
    case PieceType::VerticalRamp:
      return name == "Deck" || name == "WayDown" || name == "Road" ? Color{0.32f, 0.32f, 0.35f} : Color{0.8f, 0.2f, 0.6f};
    case PieceType::Checkpoint: return {0.36f, 0.36f, 0.4f};
    default: return {0.3f, 0.3f, 0.33f};
  }
}

// Any decoration without its own case, None included, falls back to the basketball finish, so a
// path comes back for every value.
const char* FinishTemplate(FinishType d) {
  switch (d) {
    case FinishType::Dinosaur: return "templates/course/finish_dinosaur.json";
    case FinishType::Toilet: return "templates/course/finish_toilet.json";
    default: return "templates/course/finish_basketball.json";
  }
}

// The collider is returned so that a caller can adjust it further, as MakeSavePoint does with its
// centre.
kr::BoxCollider* AddBox(Object& o, Vec3 size, bool trigger) {
  auto* c = o.AddComponent<kr::BoxCollider>();
  c->SetSize(size);
  c->SetTrigger(trigger);
  return c;
}

CarTrigger* AddCarTrigger(Object& o, CarTrigger::triggerType type) {
  auto* trigger = o.AddComponent<CarTrigger>();
  trigger->_triggerType = type;
  return trigger;
}

// How a solid part reacts to the vehicle: the road is driven on, a side rail warns, a wall costs health.
CarCollision::collisionType CrashType(const Part& p) {
  // The kind is tested before the name, so a Road part counts as road whatever it is called. A
  // solid part that is neither road nor a side rail, such as an end wall, ends up as hitCollider.
  if (p.kind == PartKind::Road) return CarCollision::collisionType::hitRoad;
  if (p.name == "RailLeft" || p.name == "RailRight") return CarCollision::collisionType::hitSideGround;
  return CarCollision::collisionType::hitCollider;
}

}  // namespace

// Parses into a local first, so a failed file leaves both the reference and the parsed course as
// they were. An empty reference is accepted and stores a default Course, which Choose passes over
// because it tests the reference.
bool CourseBuilder::SetCourse(const kr::AssetRef& file, std::string& error) {
  Course c;
  if (!file.Empty() && !LoadCourseFile(GetEngine().Content(), file.path, c, error)) return false;
  course = file;
  course_ = std::move(c);
  return true;
}

// All or nothing: one bad file rejects the whole list and keeps the old one. courses and courses_
// are replaced together so that the same index means the same course in both, which Choose relies
// on when it names a path in its warning.
bool CourseBuilder::SetCourses(const std::vector<kr::AssetRef>& files, std::string& error) {
  std::vector<Course> parsed;
  for (const auto& f : files) {
    Course c;
    if (!LoadCourseFile(GetEngine().Content(), f.path, c, error)) return false;
    parsed.push_back(std::move(c));
  }
  courses = files;
  courses_ = std::move(parsed);
  return true;
}

// Returns null when the list has nothing suitable, and Choose reports that. The result belongs to
// the list, so it must not be kept after the list is gone.
const LevelEntry* CourseBuilder::ChooseFromList(const LevelList& list) const {
  kr::Engine& e = GetEngine();
  const std::string& scene = e.CurrentSceneName();
  if (choice != CourseChoice::SelectedLevel) {
    auto all = list.Family(choice == CourseChoice::FreeRoam ? LevelFamily::FreeRoam : LevelFamily::Page);
    if (all.empty()) return nullptr;
    const int stored = StaticVariables::iCurrentLevel(PlayerPrefs(e));
    // The course number counts from 1, so number 3 picks all[2]. The index relies on the number
    // lying between 1 and the size passed in, and the empty family has been ruled out above.
    return all[static_cast<std::size_t>(PageStateCourseNumber(choice, stored, static_cast<int>(all.size())) - 1)];
  }
  // A scene that is itself listed as a session level wins over the stored selection.
  if (const LevelEntry* own = list.SessionLevelOfScene(scene)) return own;
  int level = keys::SelectedLevel.Get(PlayerPrefs(e));
  const LevelEntry* chosen = list.Find(LevelFamily::Session, level);
  if (!chosen) {
    // An unknown stored level falls back to session level 1; if that is absent too, the result
    // stays null.
    chosen = list.Find(LevelFamily::Session, 1);
    if (chosen)
      Log().Warning("CourseBuilder: no level for stored \"SelectedLevel\" " + std::to_string(level) + "; building " +
                    chosen->course);
  }
  return chosen;
}

// Sources are tried in order: the single course, then the course list, then the level list. Only
// the last sets level_ and fromList_, so courses given directly on the component get no theme or
// far clip change.
bool CourseBuilder::Choose(Course& out) {
  if (!course.Empty()) {
    out = course_;
    return true;
  }
  if (!courses_.empty()) {
    const int count = static_cast<int>(courses_.size());
    if (choice != CourseChoice::SelectedLevel) {
      const int stored = StaticVariables::iCurrentLevel(PlayerPrefs(GetEngine()));
      out = courses_[static_cast<std::size_t>(PageStateCourseNumber(choice, stored, count) - 1)];
      return true;
    }
    int level = keys::SelectedLevel.Get(PlayerPrefs(GetEngine()));
    // Stored levels count from 1: with three courses, 3 picks courses_[2], while 0 or 4 is
    // replaced by 1 with a warning.
    if (level < 1 || level > static_cast<int>(courses_.size())) {
      Log().Warning("CourseBuilder: no course for stored \"SelectedLevel\" " + std::to_string(level) +
                    "; building " + courses[0].path);
      level = 1;
    }
    out = courses_[static_cast<std::size_t>(level - 1)];
    return true;
  }
  LevelList list;
  if (!kr::LoadContentListFor(GetEngine(), &LoadLevelList, list, "CourseBuilder", "nothing is built")) return false;
  const LevelEntry* entry = ChooseFromList(list);
  if (!entry) {
    Log().Error("CourseBuilder: " + list.file + " has no level for the scene \"" + GetEngine().CurrentSceneName() +
                "\"; nothing is built");
    return false;
  }
  std::string error;
  if (!LoadCourseFile(GetEngine().Content(), entry->course, out, error)) {
    Log().Error("CourseBuilder: " + error + "; nothing is built");
    return false;
  }
  // Copied because the entry belongs to the local list, which ends with this call. It is set after
  // the course file has loaded, so a failed load leaves fromList_ untouched.
  level_ = *entry;
  fromList_ = true;
  return true;
}

// If choosing or laying out the course fails, it returns before Build, so no half-built course is
// left in the scene.
void CourseBuilder::OnCreate() {
  Course c;
  if (!Choose(c)) return;
  CourseLayout layout;
  std::string error;
  if (!LayOutCourse(c, layout, error)) {
    Log().Error("CourseBuilder: " + error);
    return;
  }
  // Must be set before Build, since Tinted reads it for each coloured part. Null keeps the base
  // colours.
  theme_ = fromList_ ? FindLevelTheme(level_.theme) : nullptr;
  Build(c, layout);
  if (fromList_) ApplyLevelLook();
}

void CourseBuilder::ApplyLevelLook() {
  kr::Engine& e = GetEngine();
  if (theme_)
    if (kr::RenderSettings* look = e.FindFirst<kr::RenderSettings>(true)) {
      look->skyTopColor = theme_->skyTop;
      look->skyHorizonColor = theme_->skyHorizon;
      look->skyBottomColor = theme_->skyBottom;
      // Fog shares the horizon colour so that fully fogged road blends into the sky behind it.
      look->fogColor = theme_->skyHorizon;
      // Fog has to be complete by the far clip plane, or distant pieces would visibly pop in. With
      // a fogEnd of 600 and a farClip of 400, the end becomes 400 and the start, computed from the
      // shortened end, at most 200.
      look->fogEnd = std::min(look->fogEnd, level_.farClip);
      look->fogStart = std::min(look->fogStart, look->fogEnd * 0.5f);
      look->SetAmbientColors(theme_->ambientSky, theme_->ambientEquator, theme_->ambientGround);
    }
  // This runs without a theme too, because the clip distance comes from the level entry.
  for (kr::Camera* cam : e.FindAll<kr::Camera>(true)) cam->SetFarClipPlane(level_.farClip);
}

// Makes the object for one part, or returns null when its template gives none, which Build skips.
// Two part fields change meaning with the kind: flag is the bay's isBack, a male pedestrian, a
// ball rather than a pin, an outbound car or a moveable helicopter; number is a checkpoint, a
// lucky box identity or a route index.
Object* CourseBuilder::MakePart(const Part& p, Object* parent, const Course& c) {
  kr::Engine& e = GetEngine();
  Object* o = nullptr;
  auto place = [&](Object* made) {
    if (made) made->SetPositionAndRotation(p.position, p.rotation);
    return made;
  };
  switch (p.kind) {
    case PartKind::Road:
    case PartKind::Rail:
      return MakeSolid(p, parent);
    case PartKind::Zone:
      o = place(e.CreateObject(p.name, parent));
      AddBox(*o, p.size, true);
      return o;
    case PartKind::CheckpointTrigger:
      o = place(e.CreateObject(p.name, parent));
      AddBox(*o, p.size, true);
      AddCarTrigger(*o, CarTrigger::triggerType::checkpoint);
      // The gate is a sibling of the trigger, not the returned object, so the trigger still works
      // if the gate cannot be made.
      if (Object* gate = e.Instantiate("templates/course/checkpoint_gate.json", p.position, p.rotation, parent))
        gate->SetName("CheckpointGate " + std::to_string(p.number));
      return o;
    case PartKind::CheckpointSpawn:
      return place(e.CreateObject(p.name, parent));
    case PartKind::FailTrigger:
      o = place(e.CreateObject(p.name, parent));
      AddBox(*o, p.size, true);
      // Fail volumes and the parking bay do not exist until the builder runs, so listeners are set
      // on the builder's own onCourseEnded and handed on here.
      AddCarTrigger(*o, CarTrigger::triggerType::lfTrigger)->onCourseEnded.calls = onCourseEnded.calls;
      return o;
    case PartKind::HelpTrigger:
      o = place(e.CreateObject(p.name, parent));
      AddBox(*o, p.size, true);
      AddCarTrigger(*o, CarTrigger::triggerType::boxTriggerHelp);
      return o;
    case PartKind::SavePoint:
      return MakeSavePoint(p, parent);
    case PartKind::ParkingBay:
      o = e.Instantiate("templates/course/parking_bay.json", p.position, p.rotation, parent);
      if (o)
        if (auto* bay = o->GetComponent<Parking>()) {
          bay->parkingTime = c.parkingTime;
          bay->isBack = p.flag;
          bay->onCourseEnded.calls = onCourseEnded.calls;
        }
      return o;
    case PartKind::FinishBody:
      return e.Instantiate(FinishTemplate(p.decoration), p.position, p.rotation, parent);
    case PartKind::BlueprintBox:
      return e.Instantiate("templates/course/surprise_box.json", p.position, p.rotation, parent);
    case PartKind::LuckyBox:
      o = e.Instantiate("templates/course/lucky_box.json", p.position, p.rotation, parent);
      if (o)
        if (auto* box = o->GetComponentInChildren<SurpriseBox>(true)) box->BoxNumber = p.number;
      return o;
    case PartKind::Pedestrian:
      o = e.Instantiate("templates/course/pedestrian.json", p.position, p.rotation, parent);
      if (!o) return nullptr;
      o->SetName(p.name);
      if (auto* who = o->GetComponentInChildren<CharacterRagdoll>(true)) {
        who->isMale = p.flag;
        who->isFemale = !p.flag;
      }
      return o;
    case PartKind::Prop:
      o = e.Instantiate(p.flag ? "templates/course/soccer_ball.json" : "templates/course/bowling_pin.json", p.position,
                        p.rotation, parent);
      if (o) o->SetName(p.name);
      return o;
    case PartKind::Waypoint: {
      // Routes are created on demand up to the wanted index: if none exist, a waypoint of route 2
      // makes Route 0, 1 and 2, which keeps index and name in step.
      while (routes_.size() <= static_cast<std::size_t>(p.number)) {
        Object* r = e.CreateObject("Route " + std::to_string(routes_.size()), parent);
        routes_.push_back(r);
      }
      Object* route = routes_[static_cast<std::size_t>(p.number)].Get();
      // Waypoints become children of their route, and MakeTrafficVehicle addresses them by child
      // index, so the order in which the layout lists them matters.
      return place(e.CreateObject(p.name, route));
    }
    case PartKind::TrafficVehicle:
      return MakeTrafficVehicle(p, parent);
    case PartKind::Helicopter:
      return MakeHelicopter(p, parent);
    case PartKind::HelicopterMovePoint:
      o = place(e.CreateObject(p.name, parent));
      // Binds to the helicopter made last, so the layout must list a move point after its own
      // helicopter and before the next one.
      if (HelicopterController* heli = helicopter_.Get()) heli->obj_MovePoint = o;
      return o;
  }
  return nullptr;
}

Object* CourseBuilder::MakeSolid(const Part& p, Object* parent) {
  Object* o = GetEngine().CreateObject(p.name, parent);
  o->SetPositionAndRotation(p.position, p.rotation);
  auto* mr = o->AddComponent<kr::MeshRenderer>();
  mr->SetMesh(kr::MeshKind::Box);
  // Mesh and collider share one size, so what the player sees is what the vehicle hits.
  mr->SetSize(p.size);
  mr->SetStatic(true);
  AddBox(*o, p.size, false);
  o->AddComponent<CarCollision>()->_collisionType = CrashType(p);
  return o;
}

Object* CourseBuilder::MakeSavePoint(const Part& p, Object* parent) {
  // The save point's own pose is where a vehicle put back there stands: on the road, facing
  // along it; its volume rises from the road around it.
  const Vec3 up = p.rotation * Vec3::Up();
  Object* o = GetEngine().CreateObject(p.name, parent);
  // The part's position is the middle of the volume. With a height of 4 and a lift of 0.5, the
  // object moves down 1.5, to 0.5 above the volume's bottom.
  o->SetPositionAndRotation(p.position - up * (p.size.y / 2 - kSpawnLift), p.rotation);
  // Raising the centre by the same amount cancels the shift, so the volume stays where the layout
  // put it.
  AddBox(*o, p.size, true)->SetCenter({0, p.size.y / 2 - kSpawnLift, 0});
  o->AddComponent<ResetCarPos>();
  return o;
}

Object* CourseBuilder::MakeTrafficVehicle(const Part& p, Object* parent) {
  Object* o = GetEngine().Instantiate("templates/course/traffic_car.json", p.position, p.rotation, parent);
  if (!o) return nullptr;
  o->SetName(p.name);
  auto* mover = o->GetComponent<kr::WaypointMover>();
  // Null if no waypoint of this route has been placed yet; the car then keeps the waypoints of its
  // template.
  Object* route = p.number < static_cast<int>(routes_.size()) ? routes_[static_cast<std::size_t>(p.number)].Get() : nullptr;
  if (mover) mover->speed = p.speed;
  if (mover && route && route->ChildCount() == 4) {
    // Outbound cars head for the far end of the right lane first, the others for the near end
    // of the left lane; both then go round.
    int first = p.flag ? 1 : 3;
    // Both directions follow the same cycle from different starts: an outbound car visits children
    // 1, 2, 3, 0 and the others 3, 0, 1, 2. The modulo depends on the check for exactly four
    // children.
    mover->waypoints.clear();
    for (int i = 0; i < 4; ++i) mover->waypoints.push_back(route->Child(static_cast<std::size_t>((first + i) % 4)));
  }
  return o;
}

Object* CourseBuilder::MakeHelicopter(const Part& p, Object* parent) {
  Object* o = GetEngine().Instantiate("templates/course/helicopter.json", p.position, p.rotation, parent);
  if (!o) return nullptr;
  // Its trigger zone stands on the road below it, across the road.
  if (Object* zone = o->Find("HeliTrigger")) {
    // The box is 8 high and its centre lies size.y - 4 below the helicopter, so its bottom is
    // exactly size.y below. With a size.y of 20, it spans 12 to 20 below.
    zone->SetPosition(p.position - Vec3::Up() * (p.size.y - 4));
    // The quarter turn swaps the horizontal axes: size.x is then measured along the part's own z
    // axis, and size.z along its x axis.
    zone->SetRotation(p.rotation * kr::Quat::Euler({0, -90, 0}));
    if (auto* box = zone->GetComponent<kr::BoxCollider>()) box->SetSize({p.size.x, 8, p.size.z});
  }
  if (auto* heli = o->GetComponent<HelicopterController>()) {
    heli->isMoveable = p.flag;
    helicopter_ = heli;
  }
  return o;
}

// The level's theme recolours the plain road and the side rails; the coloured pieces (ramps, loops,
// speed sections) keep their signal colours so a driver reads what comes.
Color CourseBuilder::Tinted(Color base, const std::string& partName) const {
  if (!theme_) return base;
  if (partName == "RailLeft" || partName == "RailRight") return theme_->rail;
  // Matches by colour value, not by piece type, so a loop's "Road" part, which has the same grey,
  // is themed as well. Checkpoints and jump decks use slightly different greys and keep them;
  // changing one of these literals changes what the theme reaches.
  if (base == RoadColor(PieceType::Straight, "Road")) return theme_->road;
  return base;
}

void CourseBuilder::Build(const Course& c, const CourseLayout& layout) {
  kr::Engine& e = GetEngine();
  Object& self = GetObject();
  if (self.Position() != Vec3::Zero())
    Log().Warning("CourseBuilder: " + self.Path() + " is not at the origin; checkpoints are placed in world space");
  root_ = e.CreateObject("Pieces", &self);
  Object* spawns = e.CreateObject("CheckPoints", &self);
  // Sized up front so that each spawn can be stored under its own checkpoint number, whatever
  // order they arrive in. Numbers must be below checkpointCount, and one whose spawn is not made
  // stays null.
  checkpoints_.assign(static_cast<std::size_t>(layout.checkpointCount), nullptr);
  // Route indices start at 0 for this layout, so routes from an earlier build must not remain.
  routes_.clear();
  for (const PlacedPiece& piece : layout.pieces) {
    Object* group = e.CreateObject(piece.name, root_.Get());
    for (const Part& part : piece.parts) {
      // Spawn points are gathered under "CheckPoints" instead of under their piece.
      Object* parent = part.kind == PartKind::CheckpointSpawn ? spawns : group;
      Object* o = MakePart(part, parent, c);
      if (!o) continue;
      if (part.kind == PartKind::CheckpointSpawn) checkpoints_[static_cast<std::size_t>(part.number)] = o;
      if (auto* mr = o->GetComponent<kr::MeshRenderer>()) mr->SetColor(Tinted(RoadColor(piece.type, part.name), part.name));
      if (part.kind == PartKind::FailTrigger && piece.type == PieceType::FailZone) {
        // A fail zone on or beside the road shows as a hot floor; the gap and floor volumes stay unseen.
        Object* glow = e.CreateObject("Hazard", o);
        // Puts the glow 5 cm above the bottom of the volume, so that it does not flicker against a
        // road surface there: for a height of 4, local y is -1.95.
        glow->SetLocalPosition({0, -part.size.y / 2 + 0.05f, 0});
        auto* mr = glow->AddComponent<kr::MeshRenderer>();
        mr->SetMesh(kr::MeshKind::Plane);
        mr->SetSize({part.size.x, 1, part.size.z});
        mr->SetColor({0.95f, 0.25f, 0.05f});
        mr->SetStatic(true);
      }
    }
  }
  // Extras belong to no piece, so they hang directly under the root and are coloured as plain
  // straight road.
  for (const Part& part : layout.extras) {
    Object* o = MakePart(part, root_.Get(), c);
    if (o)
      if (auto* mr = o->GetComponent<kr::MeshRenderer>()) mr->SetColor(Tinted(RoadColor(PieceType::Straight, part.name), part.name));
  }

  if (LevelManager* lm = e.FindFirst<LevelManager>(true)) {
    // The course's checkpoints replace whatever the scene had listed, and their position in the
    // list equals their checkpoint number.
    lm->checkPoints.clear();
    for (auto& cp : checkpoints_) lm->checkPoints.push_back(cp);
    lm->levelScore = c.levelScore;
  } else {
    Log().Warning("CourseBuilder: the scene has no LevelManager; the course's checkpoints are not used");
  }
  if (GameManager* gm = e.FindFirst<GameManager>(true)) gm->playerHealth = c.playerHealth;
  // Without a level entry there is no theme name, so the scenery theme is derived from the
  // course's own level number.
  BuildCourseScenery(e, c, layout, fromList_ ? ThemeForName(level_.theme) : ThemeForLevel(c.level), &self);
  built_ = c;
  built_.file = c.file;
}

// The two course fields read and check their files when a scene sets them, so a broken course file
// fails the scene load (and the content check) with the field that names it.
KR_REGISTER_COMPONENT(CourseBuilder) {
  KR_CHECKED_FIELD(course, SetCourse);
  KR_CHECKED_FIELD(courses, SetCourses);
  // Has no effect while course is set, since Choose returns that one first.
  KR_FIELD(choice);
  KR_FIELD(onCourseEnded).Passes(kr::ArgKind::Bool);
  // The piece templates Build instantiates by path, and what it adds to the pieces it makes: crash
  // reactions, zone triggers and save points.
  t.Instantiates({"templates/course/checkpoint_gate.json", "templates/course/parking_bay.json",
                  "templates/course/finish_basketball.json", "templates/course/finish_dinosaur.json",
                  "templates/course/finish_toilet.json", "templates/course/surprise_box.json",
                  "templates/course/lucky_box.json", "templates/course/pedestrian.json",
                  "templates/course/traffic_car.json", "templates/course/helicopter.json",
                  "templates/course/soccer_ball.json", "templates/course/bowling_pin.json"})
      .Adds({"CarCollision", "CarTrigger", "ResetCarPos"});
}

}  // namespace kickramp
