/*
 * Plans and then builds the visual surroundings of a laid-out course. Planner collects the road
 * and fail zone footprints of the whole layout, then walks each piece and keeps the random
 * candidates that pass its clearance test. BuildCourseScenery applies the theme, turns the planned
 * items into static objects, lays the ground and dresses each road slab. Scenery and pillars stand
 * at the plan's groundY, so planning has to come first. One seeded generator feeds the random
 * choices, so the order of draws shapes the result.
 */
#include "game/level/course_scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/level/course.h"
#include "game/level/course_layout.h"

namespace kickramp {

using kr::Color;
using kr::Object;
using kr::Quat;
using kr::Vec3;

namespace {

constexpr const char* kSceneryModel = "models/scenery.glb";
constexpr const char* kPropsModel = "models/props.glb";
constexpr const char* kPalette = "models/palette.png";
constexpr float kBackdropReach = 700;  // metres of ground beyond the road: well into the fog

// Deterministic on every platform (the standard distributions are not).
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {
    // The shifts in Next would turn zero into zero for good, so a seed that mixes to 0 becomes 1.
    if (!s) s = 1;
  }
  float Next() {  // [0, 1)
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never returned.
    return float(s >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A part name with its relative chance. Weights need not add up to 1: the day list totals 12.6, so
// a Tree at 4 comes up about 32 % of the time.
struct Weighted {
  const char* part;
  float weight;
};

// One theme's sky, fog, light and choice of scenery. Look fills the fields by position, so a field
// added or moved here needs the same change in all five tables.
struct ThemeLook {
  Color skyTop, skyHorizon, skyBottom, fog;
  float fogStart, fogEnd;
  Color ambSky, ambEquator, ambGround;
  Color light;
  float lightIntensity;
  Vec3 sunEuler;
  float sunSize;
  Color sunColor;
  float cloudCover;
  Color cloudColor;
  Color ground, hill, water;
  const char* hillPart;
  std::vector<Weighted> nearParts;  // along the road
  bool fences, buildings;
};

const ThemeLook& Look(CourseTheme t) {
  static const ThemeLook day{{0.2f, 0.42f, 0.82f}, {0.74f, 0.84f, 0.95f}, {0.55f, 0.62f, 0.5f}, {0.74f, 0.84f, 0.95f},
                             120, 420, {0.52f, 0.58f, 0.68f}, {0.42f, 0.44f, 0.46f}, {0.24f, 0.23f, 0.2f},
                             {1, 0.96f, 0.88f}, 0.95f, {50, -30, 0}, 1.6f, {1, 0.97f, 0.85f}, 0.45f, {1, 1, 1},
                             {0.36f, 0.6f, 0.27f}, {0.42f, 0.66f, 0.3f}, {0.2f, 0.45f, 0.7f}, "Hill",
                             {{"Tree", 4}, {"Pine", 2}, {"Bush", 3}, {"Rock", 2}, {"House", 1.2f}, {"Tower", 0.4f}}, true, true};
  static const ThemeLook sunset{{0.25f, 0.22f, 0.5f}, {1.0f, 0.62f, 0.38f}, {0.45f, 0.35f, 0.32f}, {0.95f, 0.6f, 0.42f},
                                100, 400, {0.55f, 0.45f, 0.5f}, {0.55f, 0.4f, 0.35f}, {0.22f, 0.18f, 0.16f},
                                {1, 0.62f, 0.35f}, 0.9f, {12, -60, 0}, 2.4f, {1, 0.75f, 0.4f}, 0.35f, {1, 0.7f, 0.55f},
                                {0.36f, 0.45f, 0.22f}, {0.45f, 0.48f, 0.25f}, {0.35f, 0.3f, 0.5f}, "Hill",
                                {{"Tree", 3}, {"Pine", 3}, {"Bush", 2}, {"Rock", 2}, {"House", 1.5f}}, true, true};
  static const ThemeLook night{{0.02f, 0.03f, 0.08f}, {0.1f, 0.13f, 0.22f}, {0.05f, 0.06f, 0.08f}, {0.1f, 0.12f, 0.18f},
                               60, 300, {0.22f, 0.26f, 0.38f}, {0.16f, 0.18f, 0.24f}, {0.08f, 0.08f, 0.1f},
                               {0.6f, 0.7f, 1.0f}, 0.45f, {40, 30, 0}, 1.0f, {0.85f, 0.9f, 1.0f}, 0.75f, {0.25f, 0.27f, 0.33f},
                               {0.12f, 0.22f, 0.14f}, {0.14f, 0.25f, 0.16f}, {0.08f, 0.12f, 0.2f}, "Hill",
                               {{"Pine", 3}, {"Tree", 2}, {"Rock", 1}, {"House", 2}, {"Tower", 1.5f}}, true, true};
  static const ThemeLook desert{{0.25f, 0.5f, 0.85f}, {0.95f, 0.88f, 0.72f}, {0.8f, 0.7f, 0.5f}, {0.95f, 0.88f, 0.72f},
                                120, 420, {0.62f, 0.6f, 0.58f}, {0.6f, 0.52f, 0.4f}, {0.35f, 0.28f, 0.2f},
                                {1, 0.94f, 0.8f}, 1.05f, {65, -20, 0}, 1.8f, {1, 0.98f, 0.9f}, 0.12f, {1, 0.98f, 0.95f},
                                {0.86f, 0.72f, 0.48f}, {0.82f, 0.66f, 0.42f}, {0.2f, 0.55f, 0.6f}, "Dune",
                                {{"Cactus", 4}, {"Rock", 3}, {"Bush", 0.5f}}, false, false};
  static const ThemeLook snow{{0.45f, 0.58f, 0.78f}, {0.88f, 0.9f, 0.95f}, {0.85f, 0.88f, 0.92f}, {0.88f, 0.9f, 0.95f},
                              90, 380, {0.62f, 0.66f, 0.75f}, {0.55f, 0.58f, 0.62f}, {0.5f, 0.52f, 0.56f},
                              {1, 0.97f, 0.95f}, 0.85f, {35, -40, 0}, 1.4f, {1, 0.98f, 0.95f}, 0.6f, {0.96f, 0.97f, 1.0f},
                              {0.92f, 0.94f, 0.98f}, {0.95f, 0.96f, 1.0f}, {0.55f, 0.7f, 0.82f}, "Hill",
                              {{"PineSnow", 5}, {"Rock", 2}, {"House", 1}}, true, true};
  switch (t) {
    case CourseTheme::Sunset: return sunset;
    case CourseTheme::NightRain: return night;
    case CourseTheme::Desert: return desert;
    case CourseTheme::Snow: return snow;
    default: return day;
  }
}

// How far an item reaches from its centre on the ground, in metres at scale 1.
float Reach(const std::string& part) {
  if (part == "House") return 5;
  if (part == "Tower") return 7.5f;
  if (part == "Tree") return 2.5f;
  if (part == "Pine" || part == "PineSnow" || part == "Rock" || part == "Sign") return 2;
  if (part == "Bush" || part == "Cactus") return 1.3f;
  if (part == "Cone") return 0.3f;
  if (part == "Fence") return 0.2f;  // checked at both ends
  if (part == "Hill") return 27;
  if (part == "Dune") return 36;
  if (part == "Mountain") return 120;
  return 1;
}

// A footprint on the ground: a rectangle with half extents across and along its direction.
struct Footprint {
  float cx, cz, dx, dz;  // centre, unit direction on the ground
  float halfLength, halfWidth;
  // Ground distance from a point to the rectangle, 0 inside it. Only the excess over the half
  // extents counts: with halves of 10 and 4, a point 13 along and 8 across is over by 3 and 4, so
  // it is 5 m away.
  float Distance(float x, float z) const {
    float rx = x - cx, rz = z - cz;
    float along = std::fabs(rx * dx + rz * dz) - halfLength;
    float across = std::fabs(rx * dz - rz * dx) - halfWidth;
    float a = std::max(along, 0.0f), b = std::max(across, 0.0f);
    return std::sqrt(a * a + b * b);
  }
};

// Projects a slab onto the ground. `flat` is the horizontal share of its length axis: a 20 m slab
// pitched at 60 degrees has flat 0.5 and halfLength 5. Height is dropped, so the ground under
// raised road is kept clear too.
Footprint FootprintOf(const Part& p) {
  Vec3 d = p.rotation * Vec3{0, 0, 1};
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  Footprint f{p.position.x, p.position.z, 0, 1, 0, p.size.x / 2};
  if (flat > 1e-3f) {
    f.dx = d.x / flat;
    f.dz = d.z / flat;
    f.halfLength = p.size.z / 2 * flat;
  }
  return f;
}

class Planner {
 public:
  Planner(const CourseLayout& layout, float width, CourseTheme theme, std::uint32_t seed)
      : layout_(layout), width_(width), look_(Look(theme)), rng_(seed) {}

  // Two passes are needed: Clear tests against roads_ and blocked_, and Put copies groundY, so all
  // three must be final before the first item is placed. Otherwise scenery of an early piece could
  // stand on a later piece that passes nearby.
  SceneryPlan Run() {
    bool any = false;
    for (const PlacedPiece& piece : layout_.pieces)
      for (const Part& p : piece.parts) {
        if (p.kind == PartKind::Road) {
          roads_.push_back(FootprintOf(p));
          // The ground lies 0.3 m below the lowest slab underside: a 1 m slab centred at -0.5 ends
          // at -1.0 and gives -1.3. `any` lets the first slab set the value outright, so the
          // initial 0 cannot win when all road is higher.
          const float bottom = p.position.y - p.size.y / 2 - 0.3f;
          if (!any || bottom < plan_.groundY) plan_.groundY = bottom;
          Vec3 q{p.position.x, 0, p.position.z};
          plan_.boundsMin = any ? Vec3{std::min(plan_.boundsMin.x, q.x), 0, std::min(plan_.boundsMin.z, q.z)} : q;
          plan_.boundsMax = any ? Vec3{std::max(plan_.boundsMax.x, q.x), 0, std::max(plan_.boundsMax.z, q.z)} : q;
          any = true;
        } else if (p.kind == PartKind::FailTrigger && piece.type == PieceType::FailZone) {
          // Only fail zone pieces block scenery. The parts in layout.extras are not walked, since
          // the fail floor runs under the whole course and would rule out every spot.
          blocked_.push_back(FootprintOf(p));
        }
      }
    for (const PlacedPiece& piece : layout_.pieces) Along(piece);
    return std::move(plan_);
  }

 private:
  bool Clear(float x, float z, float reach) const {
    for (const Footprint& f : roads_)
      if (f.Distance(x, z) < kSceneryClearance + reach) return false;
    for (const Footprint& f : blocked_)
      if (f.Distance(x, z) < kSceneryClearance + reach) return false;
    for (const SceneryItem& it : plan_.items) {
      float r = Reach(it.part) * it.scale + reach;
      float dx = it.position.x - x, dz = it.position.z - z;
      // The factor 0.8 on the squares lets items overlap a little: a Tree (2.5) and a Rock (2) at
      // scale 1 need about 4.02 m between centres, not 4.5. Fences and mountains are passed over,
      // so panels can join and peaks can merge.
      if (it.part != "Fence" && it.part != "Mountain" && dx * dx + dz * dz < r * r * 0.8f) return false;
    }
    return true;
  }

  // Takes only x and z from `at`; the height becomes groundY, so scenery beside raised road still
  // stands on the ground.
  void Put(const char* part, Vec3 at, float yaw, float scale) {
    plan_.items.push_back({part, {at.x, plan_.groundY, at.z}, yaw, scale});
  }

  // Weighted choice: each weight is taken off r until the rest fits. With the day list and r = 5,
  // Tree (4) leaves 1, which is below Pine's 2, so Pine is picked. The last entry catches a
  // remainder left by rounding.
  const char* Pick() {
    float total = 0;
    for (const Weighted& w : look_.nearParts) total += w.weight;
    float r = rng_.Next() * total;
    for (const Weighted& w : look_.nearParts) {
      if (r < w.weight) return w.part;
      r -= w.weight;
    }
    return look_.nearParts.back().part;
  }

  // Walks the piece's road from entry to exit in steps, placing scenery on both sides.
  void Along(const PlacedPiece& piece) {
    const Vec3 a = piece.entry.position, b = piece.exit.position;
    const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
    const float step = 9;
    // Steps of 9 m or a little more, at least one per piece: 50 m gives 5 steps of 10 m, sampled
    // at their middles, 5, 15, 25, 35 and 45 m.
    const int steps = std::max(1, int(length / step));
    const float half = width_ / 2;
    for (int i = 0; i < steps; ++i) {
      const float t = (float(i) + 0.5f) / float(steps);
      RoadPose pose = piece.entry;
      // The walk follows the straight line between the ends even on a turn, with the heading
      // blended. Clear tests against the real slabs, so spots that come too near the road are
      // dropped.
      pose.position = a + (b - a) * t;
      pose.yaw = piece.entry.yaw + (piece.exit.yaw - piece.entry.yaw) * t;
      const Vec3 fwd = pose.Forward(), right = pose.Right();
      for (float side : {-1.0f, 1.0f}) {
        auto at = [&](float across, float along) { return pose.position + right * (side * across) + fwd * along; };
        // Near scenery.
        if (rng_.Next() < 0.7f) {
          const char* part = Pick();
          const bool building = std::string(part) == "House" || std::string(part) == "Tower";
          // Each draw advances rng_, so adding, removing or reordering one changes the scenery
          // that follows, even for the same seed.
          float across = half + (building ? rng_.Range(16, 45) : rng_.Range(5, 34));
          Vec3 p = at(across, rng_.Range(-step / 2, step / 2));
          float scale = building ? 1.0f : rng_.Range(0.8f, 1.35f);
          // A building is turned a quarter from the road's heading so its +z side looks at the
          // road: +90 on the left, -90 on the right. Other near items get a random yaw.
          if (Clear(p.x, p.z, Reach(part) * scale))
            Put(part, p, building ? pose.yaw + (side < 0 ? 90.0f : -90.0f) : rng_.Range(0, 360), scale);
        }
        // A fence run close to the rails on straight, level stretches.
        if (look_.fences && piece.type == PieceType::Straight && piece.entry.yaw == piece.exit.yaw && i % 4 < 2) {
          // Two 4 m panels meet at the step's centre. Testing both ends with a small reach fits
          // them 3 m off the road edge, where 2.5 + 0.2 m is needed; one circle round the whole
          // panel would fail.
          for (float along : {-2.0f, 2.0f}) {
            Vec3 p = at(half + 3.0f, along);
            Vec3 e0 = p - fwd * 2.0f, e1 = p + fwd * 2.0f;
            if (Clear(e0.x, e0.z, 0.2f) && Clear(e1.x, e1.z, 0.2f)) Put("Fence", p, pose.yaw, 1);
          }
        }
        // Signs now and then, facing the driver.
        if (i % 12 == 6) {
          Vec3 p = at(half + 5.5f, 0);
          if (Clear(p.x, p.z, Reach("Sign"))) Put("Sign", p, pose.yaw + 180, 1);
        }
        // Landscape: hills (or dunes) behind the scenery, lakes, and a mountain backdrop.
        if (i % 4 == 0) {
          float scale = rng_.Range(0.7f, 1.8f);
          Vec3 p = at(half + 45 + rng_.Range(0, 90), rng_.Range(-10, 10));
          if (Clear(p.x, p.z, Reach(look_.hillPart) * scale)) Put(look_.hillPart, p, rng_.Range(0, 360), scale);
        }
        // The count restarts with each piece, so a lake needs 12 steps, a piece of at least 108 m.
        // Adding size / 2 keeps the near shore 40 m or more from the road edge: a 50 m lake is
        // centred at least 65 m out.
        if (i % 23 == 11) {
          float size = rng_.Range(30, 70);
          Vec3 p = at(half + 40 + size / 2 + rng_.Range(0, 40), 0);
          if (Clear(p.x, p.z, size / 2)) Put("Water", p, 0, size);
        }
        if (i % 11 == 3) {
          float scale = rng_.Range(0.8f, 1.4f);
          Vec3 p = at(half + 250 + rng_.Range(0, 40), 0);
          // The reach is a fixed 110 m whatever the scale, and Clear passes over earlier
          // mountains, so neighbours can run together into a range.
          if (Clear(p.x, p.z, 110)) Put("Mountain", p, rng_.Range(0, 360), scale);
        }
      }
      // Cones line the start and every checkpoint.
      if (piece.type == PieceType::Checkpoint && i == 0)
        for (float side : {-1.0f, 1.0f})
          for (float along : {-4.0f, 0.0f, 4.0f}) {
            Vec3 p = pose.position + right * (side * (half + 1.6f)) + fwd * along;
            if (Clear(p.x, p.z, 0.3f)) Put("Cone", p, rng_.Range(0, 360), 1);
          }
    }
  }

  const CourseLayout& layout_;
  float width_;
  const ThemeLook& look_;
  Rng rng_;
  std::vector<Footprint> roads_, blocked_;
  SceneryPlan plan_;
};

kr::MeshRenderer* Model(kr::Engine& e, Object* parent, const char* name, const char* file, const std::string& part,
                        Vec3 pos, Quat rot, Vec3 scale, Color c) {
  Object* o = e.CreateObject(name, parent);
  o->SetPositionAndRotation(pos, rot);
  o->SetLocalScale(scale);
  auto* mr = o->AddComponent<kr::MeshRenderer>();
  kr::MeshShape s;
  s.kind = kr::MeshKind::Model;
  s.model = file;
  s.part = part;
  mr->SetShape(s);
  mr->SetTextureAsset(kr::AssetRef{kPalette});
  mr->SetColor(c);
  mr->SetStatic(true);
  return mr;
}

kr::MeshRenderer* Box(kr::Engine& e, Object* parent, const char* name, Vec3 pos, Quat rot, Vec3 size, Color c,
                      bool shadows = true) {
  Object* o = e.CreateObject(name, parent);
  o->SetPositionAndRotation(pos, rot);
  auto* mr = o->AddComponent<kr::MeshRenderer>();
  mr->SetMesh(kr::MeshKind::Box);
  mr->SetSize(size);
  mr->SetColor(c);
  mr->SetCastShadows(shadows);
  mr->SetStatic(true);
  return mr;
}

// Overwrites the sky, fog and light values in place. Either lookup may find nothing, and the other
// half is still applied.
void ApplyTheme(kr::Engine& e, const ThemeLook& t) {
  if (auto* env = e.FindFirst<kr::RenderSettings>(true)) {
    env->skyTopColor = t.skyTop;
    env->skyHorizonColor = t.skyHorizon;
    env->skyBottomColor = t.skyBottom;
    env->fog = true;
    env->fogColor = t.fog;
    env->fogStart = t.fogStart;
    env->fogEnd = t.fogEnd;
    env->SetAmbientColors(t.ambSky, t.ambEquator, t.ambGround);
    env->sunSize = t.sunSize;
    env->sunColor = t.sunColor;
    env->cloudCover = t.cloudCover;
    env->cloudColor = t.cloudColor;
  }
  if (auto* light = e.FindFirst<kr::Light>(true)) {
    light->color = t.light;
    light->intensity = t.lightIntensity;
    light->GetObject().SetRotation(Quat::Euler(t.sunEuler));
  }
}

// Markings on one road slab, in the slab's frame: a dashed centre line, edge lines and kerbs.
void MarkRoad(kr::Engine& e, Object* parent, const Part& p, int index) {
  // Strips 0.02 m thick, centred 0.012 m above the surface, start 2 mm clear of it, so they do not
  // flicker against the road. Kerbs are 0.04 m thick and are raised 0.01 m more to keep the same
  // gap.
  const float top = p.size.y / 2 + 0.012f, half = p.size.x / 2, len = p.size.z;
  auto place = [&](Vec3 local) { return p.position + p.rotation * local; };
  const Color white{0.95f, 0.95f, 0.92f}, red{0.85f, 0.12f, 0.1f};
  if (len >= 6) {
    // Dashes of 3 m every 8 m: a 20 m slab gets them centred at -7 and 1. Below 6 m not even one
    // centre fits between the limits, so such slabs get kerbs alone.
    for (float z = -len / 2 + 3; z <= len / 2 - 3; z += 8)
      Box(e, parent, "Dash", place({0, top, z}), p.rotation, {0.22f, 0.02f, 3}, white, false);
    for (float side : {-1.0f, 1.0f})
      Box(e, parent, "EdgeLine", place({side * (half - 1.0f), top, 0}), p.rotation, {0.15f, 0.02f, len}, white, false);
  }
  const float kerb = 3;
  const int n = std::max(1, int(std::round(len / kerb)));
  for (int k = 0; k < n; ++k) {
    float z = -len / 2 + (float(k) + 0.5f) * len / float(n);
    // `index` shifts the colours by one per slab, so slabs with a single block still alternate:
    // slab 1 is white, slab 2 red.
    Color c = (k + index) % 2 ? white : red;
    for (float side : {-1.0f, 1.0f})
      Box(e, parent, "Kerb", place({side * (half - 0.35f), top + 0.01f, z}), p.rotation, {0.7f, 0.04f, len / float(n)}, c,
          false);
  }
}

}  // namespace

const char* CourseThemeName(CourseTheme t) {
  switch (t) {
    case CourseTheme::Day: return "day";
    case CourseTheme::Sunset: return "sunset";
    case CourseTheme::NightRain: return "night with rain";
    case CourseTheme::Desert: return "desert";
    case CourseTheme::Snow: return "snow";
  }
  return "?";
}

CourseTheme ThemeForName(const std::string& levelTheme) {
  if (levelTheme == "Dusk") return CourseTheme::Sunset;
  if (levelTheme == "Night") return CourseTheme::NightRain;
  if (levelTheme == "Desert" || levelTheme == "Canyon" || levelTheme == "Volcano") return CourseTheme::Desert;
  if (levelTheme == "Snow") return CourseTheme::Snow;
  return CourseTheme::Day;
}

CourseTheme ThemeForLevel(int level) {
  if (level == 3 || level == 5 || level == 7 || level == 10) return CourseTheme::NightRain;
  static constexpr CourseTheme kCycle[] = {CourseTheme::Day, CourseTheme::Sunset, CourseTheme::Desert, CourseTheme::Snow};
  // Count the dry levels up to this one, so the cycle does not skip a theme at a rainy level.
  int dry = 0;
  // Level 6 has the dry levels 1, 2 and 4 before it, so dry is 3 and it gets Snow; level 8 counts
  // four and starts again at Day. The rainy levels listed here must match the test at the top.
  for (int l = 1; l < std::max(level, 1); ++l) dry += !(l == 3 || l == 5 || l == 7 || l == 10);
  return kCycle[dry % 4];
}

SceneryPlan PlanScenery(const CourseLayout& layout, float roadWidth, CourseTheme theme, std::uint32_t seed) {
  return Planner(layout, roadWidth, theme, seed).Run();
}

// `parent` must not be null. The road objects should already stand under its child "Pieces",
// because their shadows are adjusted here; without that child the step is passed over.
void BuildCourseScenery(kr::Engine& e, const Course& course, const CourseLayout& layout, CourseTheme theme,
                        Object* parent) {
  const ThemeLook& look = Look(theme);
  ApplyTheme(e, look);
  const SceneryPlan plan = PlanScenery(layout, course.width, theme, std::uint32_t(course.level) * 7919u + 17u);
  Object* root = e.CreateObject("Scenery", parent);

  // Ground under the whole course and out past the far clip.
  Object* ground = e.CreateObject("Ground", root);
  ground->SetPosition({(plan.boundsMin.x + plan.boundsMax.x) / 2, plan.groundY, (plan.boundsMin.z + plan.boundsMax.z) / 2});
  auto* g = ground->AddComponent<kr::MeshRenderer>();
  g->SetMesh(kr::MeshKind::Plane);
  g->SetSize({plan.boundsMax.x - plan.boundsMin.x + 2 * kBackdropReach, 1,
              plan.boundsMax.z - plan.boundsMin.z + 2 * kBackdropReach});
  g->SetColor(look.ground);
  g->SetCastShadows(false);
  g->SetStatic(true);

  for (const SceneryItem& it : plan.items) {
    const Quat rot = Quat::Euler({0, it.yaw, 0});
    if (it.part == "Water") {
      Object* o = e.CreateObject("Lake", root);
      // Lifted just off the ground plane so the two surfaces do not coincide. A lake's scale is
      // its diameter, hence the halving for the radius.
      o->SetPosition(it.position + Vec3{0, 0.04f, 0});
      auto* mr = o->AddComponent<kr::MeshRenderer>();
      mr->SetMesh(kr::MeshKind::Cylinder);
      mr->SetRadius(it.scale / 2);
      mr->SetHeight(0.05f);
      mr->SetSegments(20);
      mr->SetColor(look.water);
      mr->SetCastShadows(false);
      mr->SetStatic(true);
      continue;
    }
    const bool land = it.part == "Hill" || it.part == "Dune";
    Model(e, root, it.part.c_str(), kSceneryModel, it.part, it.position, rot, Vec3::One() * it.scale,
          land ? look.hill : Color::White())
        ->SetCastShadows(!land && it.part != "Mountain");
  }

  // Road lying on the ground throws its shadow on itself: not worth the shadow pass's time.
  if (Object* pieces = parent->Find("Pieces"))
    for (std::size_t g = 0; g < pieces->ChildCount(); ++g) {
      Object* group = pieces->Child(g);
      for (std::size_t k = 0; k < group->ChildCount(); ++k) {
        Object* o = group->Child(k);
        auto* mr = o->GetComponent<kr::MeshRenderer>();
        if (!mr || !mr->IsStatic() || mr->Mesh() != kr::MeshKind::Box) continue;
        const Vec3 up = o->Rotation() * Vec3::Up();
        // Level to within about 8 degrees, with the underside less than 1 m above the ground. As
        // groundY is 0.3 m below the lowest slab, this takes in road up to 0.7 m higher than that
        // one.
        if (up.y > 0.99f && o->Position().y - mr->Size().y / 2 < plan.groundY + 1.0f) mr->SetCastShadows(false);
      }
    }

  // Road dressing, piece by piece.
  const Color pillar{0.62f, 0.62f, 0.64f}, rail{0.85f, 0.85f, 0.9f}, arrow{0.35f, 1.0f, 0.95f};
  int slab = 0;
  for (const PlacedPiece& piece : layout.pieces) {
    int inPiece = 0;
    for (const Part& p : piece.parts) {
      if (p.kind != PartKind::Road) continue;
      ++slab;
      ++inPiece;
      MarkRoad(e, root, p, slab);
      const Vec3 up = p.rotation * Vec3::Up();
      const float top = p.size.y / 2 + 0.03f;
      // 0.995 is a tilt of about 5.7 degrees and the 0.2 below about 78, so chevrons mark real
      // slopes but not nearly vertical slabs.
      const bool sloped = up.y < 0.995f;
      if (sloped && (piece.type == PieceType::Ramp || piece.type == PieceType::Jump || piece.type == PieceType::VerticalRamp) &&
          up.y > 0.2f) {
        for (float z = -p.size.z / 2 + 1.5f; z <= p.size.z / 2 - 1.0f; z += 3.0f)
          Model(e, root, "Chevron", kPropsModel, "Chevron", p.position + p.rotation * Vec3{0, top, z}, p.rotation,
                Vec3::One(), Color::White())
              ->SetCastShadows(false);
      }
      if (piece.type == PieceType::SpeedSection)
        for (float z = -p.size.z / 2 + 2.5f; z <= p.size.z / 2 - 1.5f; z += 5.0f)
          for (float x : {-p.size.x / 4, p.size.x / 4})
            Model(e, root, "SpeedArrow", kPropsModel, "SpeedArrow", p.position + p.rotation * Vec3{x, top, z}, p.rotation,
                  Vec3::One() * 1.4f, arrow)
                ->SetCastShadows(false);
      // Each rail is 5 % longer than its slab, so the rails of neighbouring slabs overlap where
      // the ring bends.
      if (piece.type == PieceType::Loop)
        for (float side : {-1.0f, 1.0f})
          Box(e, root, "LoopRail", p.position + p.rotation * Vec3{side * (p.size.x / 2 + 0.1f), p.size.y / 2 + 0.35f, 0},
              p.rotation, {0.18f, 0.7f, p.size.z * 1.05f}, rail);
      // Pillars hold up road that runs clear of the ground.
      const float bottom = p.position.y - p.size.y / 2;
      // Slabs shorter than 4 m get a pillar only on every fourth of the piece, so road cut into
      // many short slabs is not crowded with them. Slabs tilted beyond about 45 degrees get none.
      if (piece.type != PieceType::Loop && up.y > 0.7f && bottom > plan.groundY + 1.5f && (p.size.z >= 4 || inPiece % 4 == 0)) {
        const float h = bottom - plan.groundY;
        const Vec3 along = p.rotation * Vec3{0, 0, 1};
        // Only the heading is kept, so the pillar stands upright under a sloping slab. With the
        // ground at -1.3 and the underside at 6, h is 7.3 and the centre sits at 2.35.
        const Quat yaw = Quat::Euler({0, std::atan2(along.x, along.z) * kr::kRad2Deg, 0});
        Box(e, root, "Pillar", {p.position.x, plan.groundY + h / 2, p.position.z}, yaw, {1.2f, h, 1.2f}, pillar);
      }
    }
  }
}

}  // namespace kickramp
