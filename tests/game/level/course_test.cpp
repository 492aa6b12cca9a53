/*
 * Follows a course from its JSON text to placed geometry. ParseCourse turns text into pieces or an
 * error that names the place, and LayOutCourse turns the pieces into parts with positions, zones
 * and speeds. The layout tests then check the driving itself, by flying a point off the jump and
 * by weighing speed against height in the loop. The speed model of the zones is tested by itself,
 * and the last test runs the game's own level list through the same two steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/level/course.h"
#include "game/level/course_layout.h"
#include "game/level/level_list.h"
#include "game/vehicle/course_zones.h"

namespace kickramp {
namespace {

using kr::Vec3;

// The text in top is spliced in front of "pieces", so it must end with a comma. A failed parse is
// recorded but does not stop the test, and the course then comes back as far as it was filled.
Course Parse(const std::string& pieces, const std::string& top = "") {
  std::string text = R"({ "level": 1, "levelScore": 500, )" + top + R"( "pieces": [ )" + pieces + " ] }";
  Course c;
  std::string err;
  EXPECT_TRUE(ParseCourse(text, "levels/test.json", c, err)) << err;
  return c;
}

CourseLayout Lay(const Course& c) {
  CourseLayout l;
  std::string err;
  EXPECT_TRUE(LayOutCourse(c, l, err)) << err;
  return l;
}

// Returns the first part of the kind, or null when there is none; an empty name matches every
// name. The pointer leads into the piece, so the layout must outlive it.
const Part* Find(const PlacedPiece& p, PartKind kind, const std::string& name = "") {
  for (const Part& part : p.parts)
    if (part.kind == kind && (name.empty() || part.name == name)) return &part;
  return nullptr;
}

// Start and end of the centre line of a slab's top surface.
std::pair<Vec3, Vec3> TopLine(const Part& slab) {
  Vec3 up = slab.rotation * Vec3::Up(), along = slab.rotation * Vec3::Forward();
  // The position is the slab's centre, so half the thickness along its own up axis reaches the
  // surface. A level slab 1 m thick and 10 m long at the origin gives (0, 0.5, -5) and (0, 0.5,
  // 5).
  Vec3 top = slab.position + up * (slab.size.y / 2);
  return {top - along * (slab.size.z / 2), top + along * (slab.size.z / 2)};
}

TEST(CourseFileTest, BadFilesNameTheFilePieceAndKey) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each text has a single mistake, and expected is only a fragment of the message. Pieces are
  // counted from zero, so the one after the opening checkpoint is piece 1.
  const Case cases[] = {
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "jump", "angel": 12},
           {"type": "parking"} ] })",
       "levels/bad.json: piece 1 (jump): unknown key \"angel\""},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "jump", "angle": 40},
           {"type": "parking"} ] })",
       "piece 1 (jump): angle: expected a number from 5 to 25, got 40"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "straight", "length": "far"},
           {"type": "parking"} ] })",
       "piece 1 (straight): length: expected a number"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "bridge"} ] })",
       "piece 1: unknown piece type \"bridge\""},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "straight"}, {"type": "parking"} ] })",
       "piece 0 (straight): the first piece must be a checkpoint"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "straight"} ] })",
       "levels/bad.json: the course has no end"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "box", "lucky": true},
           {"type": "parking"} ] })",
       "piece 1 (box): BoxNumber: a lucky box needs its number"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "box", "lucky": true, "BoxNumber": 2},
           {"type": "box", "lucky": true, "BoxNumber": 2}, {"type": "parking"} ] })",
       "piece 2 (box): BoxNumber: lucky box 2 appears twice"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "speed", "speed": 320},
           {"type": "parking"} ] })",
       "piece 1 (speed): speed: expected 300, 350 or 400"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "ramp", "height": 0.4},
           {"type": "parking"} ] })",
       "levels/bad.json: piece 1 (ramp): height: a ramp must rise or fall by at least 0.5 m"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "ramp", "height": -0.4},
           {"type": "parking"} ] })",
       "piece 1 (ramp): height: a ramp must rise or fall by at least 0.5 m"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "finish"} ] })",
       "piece 1 (finish): missing \"decoration\""},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "finish", "decoration": "Castle"} ] })",
       "piece 1 (finish): decoration: expected \"BasketBall\", \"Dinosaur\" or \"Toilet\""},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"}, {"type": "parking"}, {"type": "parking"} ] })",
       "piece 2 (parking): a course has at most one parking bay"},
      {R"({ "level": 1, "pieces": [ {"type": "checkpoint"}, {"type": "parking"} ] })", "missing \"levelScore\""},
      {R"({ "level": 1, "levelScore": 5, "playerHealt": 3, "pieces": [ {"type": "checkpoint"}, {"type": "parking"} ] })",
       "levels/bad.json: unknown key \"playerHealt\""},
      {R"({ "level": 1, "levelScore": 2.5, "pieces": [ {"type": "checkpoint"}, {"type": "parking"} ] })",
       "levelScore: expected a whole number from 0 to 100000, got 2.5"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [] })", "\"pieces\" must be a non-empty list"},
      {R"({ "level": 1, "levelScore": 5, "pieces": [ {"type": "checkpoint"} )", "levels/bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    // Course and message are made anew for each case, so an earlier message cannot satisfy a later
    // search.
    Course course;
    std::string err;
    EXPECT_FALSE(ParseCourse(c.text, "levels/bad.json", course, err)) << c.expected;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
  }
}

TEST(CourseFileTest, DefaultsFillWhatAPieceLeavesOut) {
  // The text carries a // comment on purpose: course files may contain them, and the parser has to
  // skip it.
  Course c = Parse(R"({"type": "checkpoint"}, // the start
                      {"type": "jump"}, {"type": "box", "lucky": true, "BoxNumber": 7}, {"type": "parking"})",
                   R"("parkingTime": 1.5,)");
  EXPECT_EQ(c.playerHealth, 3.0f);
  EXPECT_EQ(c.parkingTime, 1.5f);
  ASSERT_EQ(c.pieces.size(), 4u);
  // The jump gives neither angle nor takeoff, so both figures are the defaults.
  EXPECT_EQ(c.pieces[1].angle, 12.0f);
  EXPECT_EQ(c.pieces[1].takeoff, 30.0f);
  EXPECT_TRUE(c.pieces[2].lucky);
  EXPECT_EQ(c.pieces[2].BoxNumber, 7);
  EXPECT_FALSE(c.pieces[3].isBack);
}

TEST(CourseLayoutTest, CheckpointsCountFromTheStartAndRestartPastTheirTrigger) {
  CourseLayout l = Lay(Parse(R"({"type": "checkpoint"}, {"type": "straight", "length": 40},
                                {"type": "checkpoint"}, {"type": "straight", "turn": 90, "length": 60},
                                {"type": "checkpoint"}, {"type": "parking"})"));
  EXPECT_EQ(l.checkpointCount, 3);
  // Checkpoint 0 is where the run begins, so there is nothing to drive through; the later two, at
  // pieces 2 and 4, have both trigger and spawn.
  EXPECT_EQ(Find(l.pieces[0], PartKind::CheckpointTrigger), nullptr) << "the start has no trigger";
  for (int piece : {2, 4}) {
    const Part* trigger = Find(l.pieces[piece], PartKind::CheckpointTrigger);
    const Part* spawn = Find(l.pieces[piece], PartKind::CheckpointSpawn);
    ASSERT_TRUE(trigger && spawn);
    // The shared number ties a trigger to the place where the vehicle restarts, so a mismatch
    // would send it to another checkpoint.
    EXPECT_EQ(trigger->number, spawn->number);
    Vec3 forward = l.pieces[piece].entry.Forward();
    // Measured along the road from the far face of the trigger, hence the half depth taken off. A
    // spawn 6 m past the centre of a trigger 2 m deep would leave a gap of 5 m.
    float gap = kr::Dot(spawn->position - trigger->position, forward) - trigger->size.z / 2;
    EXPECT_GT(gap, 3.0f) << "a vehicle placed at the checkpoint must stand clear of its trigger";
  }
  // The 90 degree turn leaves the road heading along +x.
  EXPECT_NEAR(l.pieces[4].entry.yaw, 90.0f, 1e-3f);
  EXPECT_NEAR(l.pieces[4].entry.Forward().x, 1.0f, 1e-4f);
}

// Flies a point from `from` with `velocity` (m/s) and returns where it comes back down through
// height `y`, or the point where it fell 200 m if it never does.
Vec3 LandingAt(Vec3 from, Vec3 velocity, float y) {
  const float dt = 0.001f;
  Vec3 p = from, v = velocity;
  // A million steps of 0.001 s bound the flight at 1000 s, so the loop ends even for a path that
  // neither lands nor falls far enough.
  for (int i = 0; i < 1000000; ++i) {
    Vec3 next = p + v * dt;
    v.y -= kGravity * dt;
    // Height alone is not enough: the lip is level with the deck, so the point must be falling
    // before it counts as landed. The returned point is at most one step past the crossing.
    if (v.y < 0 && next.y <= y) return next;
    p = next;
    if (p.y < from.y - 200) break;
  }
  return p;
}

TEST(CourseLayoutTest, AJumpIsClearedAtTheSpeedItsRampZoneGives) {
  // 5 and 25 are the ends of the range the parser accepts, and 12 is the default.
  for (float angle : {5.0f, 12.0f, 25.0f}) {
    Course c = Parse(R"({"type": "checkpoint"}, {"type": "straight"}, {"type": "jump", "angle": )" +
                     std::to_string(angle) + R"(}, {"type": "parking"})");
    CourseLayout l = Lay(c);
    const PlacedPiece& jump = l.pieces[2];
    EXPECT_EQ(jump.speedKmh, 250.0f) << "the takeoff carries RampEntryCamera";
    const Part* takeoff = Find(jump, PartKind::Road, "Takeoff");
    const Part* deck = Find(jump, PartKind::Road, "Deck");
    ASSERT_TRUE(takeoff && deck);
    auto [foot, lip] = TopLine(*takeoff);
    auto [deckStart, deckEnd] = TopLine(*deck);
    Vec3 dir = (lip - foot).Normalized();
    // The direction has length 1, so its y is the sine of the slope and asin gives the angle back.
    EXPECT_NEAR(std::asin(dir.y) * kr::kRad2Deg, angle, 0.01f);
    EXPECT_NEAR(deckStart.y, lip.y, 1e-3f);
    // Lip and deck are level, so the flight length grows with the square of the speed: 0.56 gives
    // 31 % of the full flight and 1.13 gives 128 %. The deck has to reach across that whole span.
    // Comparing z is enough because this course runs straight along z.
    for (float share : {0.56f, 1.0f, 1.13f}) {
      Vec3 land = LandingAt(lip, dir * (250 / 3.6f * share), deckStart.y);
      EXPECT_GT(land.z, deckStart.z) << "angle " << angle << ", " << share * 100 << " % of the speed falls short";
      EXPECT_LT(land.z, deckEnd.z) << "angle " << angle << ", " << share * 100 << " % of the speed overshoots";
    }
    // Half the speed carries only a quarter as far and must fall into the gap, which shows that
    // the gap is a real one.
    Vec3 tooSlow = LandingAt(lip, dir * (250 / 3.6f * 0.5f), deckStart.y);
    EXPECT_LT(tooSlow.z, deckStart.z);
    // The gap has its fail volume, below the road the jump started from.
    const Part* fail = Find(jump, PartKind::FailTrigger);
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->name, "LevelFail");
    EXPECT_LT(fail->position.y + fail->size.y / 2, jump.entry.position.y);
  }
}

TEST(CourseLayoutTest, ALoopIsDrivenRoundAtItsEntrySpeed) {
  // From the start (150 km/h) a 25 m loop is too large; after a 300 km/h speed section it fits.
  Course tooFast = Parse(R"({"type": "checkpoint"}, {"type": "loop", "radius": 25}, {"type": "parking"})");
  CourseLayout l;
  std::string err;
  // The radius of 25 passes the parser; it is the layout that refuses it, since only there is the
  // speed at the loop known.
  EXPECT_FALSE(LayOutCourse(tooFast, l, err));
  EXPECT_NE(err.find("levels/test.json: piece 1 (loop): radius:"), std::string::npos) << err;

  Course c = Parse(R"({"type": "checkpoint"}, {"type": "speed", "speed": 300}, {"type": "loop", "radius": 30},
                      {"type": "parking"})");
  l = Lay(c);
  const PlacedPiece& loop = l.pieces[2];
  EXPECT_EQ(loop.speedKmh, 300.0f);
  // Finds the highest slab start among the parts whose name begins with "Loop". If there were
  // none, the value would stay at -1e9 and the rise check would fail. Only slab starts are
  // sampled, hence the tolerance of 0.5 m on 2 * 30 = 60 m.
  float top = -1e9f;
  for (const Part& p : loop.parts)
    if (p.kind == PartKind::Road && p.name.rfind("Loop", 0) == 0) top = std::max(top, TopLine(p).first.y);
  float rise = top - loop.entry.position.y, radius = 30;
  EXPECT_NEAR(rise, 2 * radius, 0.5f);
  float v = loop.speedKmh / 3.6f;
  // Climbing costs 2 * g * rise of the squared speed, and what is left must be at least g * radius
  // to hold the circle. With a rise of two radii that asks for v * v of about 5 * g * radius; 300
  // km/h is 83.3 m/s, so v * v is 6944.
  EXPECT_GE(v * v - 2 * kGravity * rise, kGravity * radius) << "the vehicle must still press on the road at the top";
  // The way out runs beside the way in, clear of it.
  Vec3 side = loop.exit.position - loop.entry.position;
  // Only the part of the offset that points to the right of the entry counts, and it must be a
  // full road width or the two lanes would overlap.
  EXPECT_GE(kr::Dot(side, loop.entry.Right()), c.width);
}

TEST(CourseLayoutTest, ZonesFollowTheVehiclesTopSpeedAlongTheCourse) {
  Course c = Parse(R"({"type": "checkpoint"}, {"type": "ramp", "height": 6}, {"type": "jump"},
                      {"type": "vertical"}, {"type": "speed", "speed": 400, "boosters": true},
                      {"type": "loop", "radius": 20}, {"type": "parking"})");
  CourseLayout l = Lay(c);
  std::vector<std::string> zoneNames;
  for (const auto& piece : l.pieces)
    for (const Part& p : piece.parts)
      if (p.kind == PartKind::Zone) zoneNames.push_back(p.name);
  // The list is in driving order, so both names and sequence are checked. The ramp gives the first
  // pair, and the jump gives a ramp pair of its own followed by the jump pair.
  const std::vector<std::string> expected = {"RampEntryCamera", "RampExitCamera", "RampEntryCamera", "RampExitCamera",
                                             "JumpEntryCamera", "JumpExitCamera", "ShowVerticalRamp",
                                             "CameraGoAway_Speed_Max_400", "Boosters_on", "CircelEntry", "CircelExit"};
  EXPECT_EQ(zoneNames, expected);
  EXPECT_EQ(l.pieces[3].speedKmh, 200.0f) << "the vertical ramp is sized for ShowVerticalRamp";
  // The loop comes right after the speed section and is sized for the 400 km/h set there, not for
  // the 200 km/h of the vertical ramp.
  EXPECT_EQ(l.pieces[5].speedKmh, 400.0f);

  // Everything stands above the fail floor, which covers the whole course.
  const Part* floor = nullptr;
  for (const Part& p : l.extras)
    if (p.kind == PartKind::FailTrigger) floor = &p;
  ASSERT_TRUE(floor);
  for (const auto& piece : l.pieces)
    for (const Part& p : piece.parts) {
      if (p.kind != PartKind::Road) continue;
      // Heights are compared with the top face of the floor, the two checks after it with half its
      // extent on each side. They look at the centre of each road slab, not at its edges.
      EXPECT_GT(p.position.y, floor->position.y + floor->size.y / 2);
      EXPECT_LT(std::fabs(p.position.z - floor->position.z), floor->size.z / 2);
      EXPECT_LT(std::fabs(p.position.x - floor->position.x), floor->size.x / 2);
    }
}

TEST(CourseZonesTest, JumpEntryLowersTheTopSpeedOnlyAfterAnEngineChange) {
  zones::TopSpeedModel m{150};
  m.Enter("JumpEntryCamera");
  EXPECT_EQ(m.kmh, 150.0f);
  // The trailing " (1)" must not hide the zone: a copied object with a numbered name still sets
  // 350.
  m.Enter("CameraGoAway_Speed_Max_350 (1)");
  EXPECT_EQ(m.kmh, 350.0f);
  m.Enter("JumpEntryCamera");
  // After the speed section the jump entry brings 350 down to 200, and entering it once more keeps
  // 200. The same zone left the starting 150 alone.
  EXPECT_EQ(m.kmh, 200.0f);
  m.Enter("JumpEntryCamera");
  EXPECT_EQ(m.kmh, 200.0f);
  EXPECT_FALSE(zones::SpeedSectionZone(320).has_value());
}

TEST(CourseLayoutTest, EveryLevelOfTheGameLaysOut) {
  std::string dir = std::string(KR_SOURCE_DIR) + "/content/";
  LevelList list;
  std::string err;
  std::ifstream in(dir + kLevelListFile);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(ParseLevelList(text.str(), kLevelListFile, list, err)) << err;
  // The list decides which courses are tested, so a level added to it is covered without a change
  // here.
  for (const LevelEntry& entry : list.levels) {
    const std::string& rel = entry.course;
    Course c;
    // The file is read from the full path, while the relative name is the one handed over for
    // messages.
    ASSERT_TRUE(LoadCourseFile(dir + rel, rel, c, err)) << err;
    CourseLayout l;
    ASSERT_TRUE(LayOutCourse(c, l, err)) << err;
    EXPECT_EQ(c.playerHealth, 3.0f) << rel;
    EXPECT_GT(c.levelScore, 0) << rel;
    // The start counts as a checkpoint, so two means at least one to drive through on the way.
    EXPECT_GE(l.checkpointCount, 2) << rel;
    bool bay = false, body = false;
    for (const auto& piece : l.pieces) {
      bay = bay || piece.type == PieceType::Parking;
      body = body || piece.type == PieceType::Finish;
    }
    // Session levels must end in a bay and a finish body does not do for them; the other levels
    // may end either way.
    if (entry.family == LevelFamily::Session)
      EXPECT_TRUE(bay) << rel << " is a level of the level session: it ends in a parking bay";
    else
      EXPECT_TRUE(body || bay) << rel << " ends at a finish body or a parking bay";
  }
  // A list that parsed but came out short would make the loop pass with little or nothing checked.
  EXPECT_GE(list.levels.size(), 5u);
}

}  // namespace
}  // namespace kickramp
