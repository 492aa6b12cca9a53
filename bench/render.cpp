// Renderer costs at 1280x720, offscreen, by quality level: one frame of a 300-piece test course,
// with the static pieces batched and, for comparison, drawn one by one; and one frame of the
// shipped level 1 in play (course, scenery, vehicle, interface). Counters give the draw calls and
// triangles of the measured frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/install.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/surface/screen.h"
#include "engine/vehicle/vehicle_physics_controller.h"

namespace {

struct Course {
  std::unique_ptr<kr::Engine> engine;
  kr::Renderer* renderer = nullptr;
  kr::QualitySettings* quality = nullptr;
  kr::Object* car = nullptr;
};

kr::MeshRenderer* Piece(kr::Engine& e, kr::MeshShape shape, kr::Vec3 pos, kr::Vec3 euler, kr::Color c, bool isStatic,
                        kr::Object* parent = nullptr) {
  kr::Object* o = e.CreateObject("piece", parent);
  o->SetLocalPosition(pos);
  o->SetLocalEulerAngles(euler);
  auto* r = o->AddComponent<kr::MeshRenderer>();
  r->SetShape(shape);
  r->SetColor(c);
  r->SetStatic(isStatic);
  return r;
}

kr::MeshShape Shape(kr::MeshKind k, kr::Vec3 size, float radius = 0.5f, float height = 2, float tube = 0.3f,
                    float arc = 360) {
  kr::MeshShape s;
  s.kind = k;
  s.size = size;
  s.radius = radius;
  s.height = height;
  s.tubeRadius = tube;
  s.arc = arc;
  return s;
}

// Road segments, ramps, rails, pillars and loops along +z, in five materials; a car of a box and
// four wheels, a few traffic boxes and a dust emitter move each frame.
std::unique_ptr<Course> BuildCourse(bool batched, std::string& error) {
  auto c = std::make_unique<Course>();
  kr::Paths p;
  p.content = p.data = p.config = p.state = "/tmp";
  c->engine = std::make_unique<kr::Engine>(p, kr::Settings{});
  kr::Engine& e = *c->engine;
  e.Log().SetConsoleLevel(kr::LogLevel::Off);
  e.AddService(std::make_unique<kr::ScreenInfo>());
  c->quality = e.AddService(std::make_unique<kr::QualitySettings>(e.GetSettings()));
  kr::WindowOptions o;
  o.offscreen = true;
  o.width = 1280;
  o.height = 720;
  auto r = kr::Renderer::Create(e, o, error);
  if (!r) return nullptr;
  c->renderer = e.AddService(std::move(r));

  kr::Object* cam = e.CreateObject("Camera");
  cam->SetLocalPosition({0, 6, -14});
  cam->SetLocalEulerAngles({12, 0, 0});
  auto* camera = cam->AddComponent<kr::Camera>();
  camera->farClipPlane = 300;
  std::vector<float> cull(32, 0.0f);
  cull[25] = 60;  // rails and pillars
  camera->SetLayerCullDistances(cull);
  kr::Object* sun = e.CreateObject("Sun");
  sun->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<kr::Light>();
  auto* env = e.CreateObject("Environment")->AddComponent<kr::RenderSettings>();
  env->fog = true;
  env->fogStart = 100;
  env->fogEnd = 300;

  const kr::Color road{0.35f, 0.35f, 0.38f}, ramp{0.95f, 0.75f, 0.1f}, rail{0.9f, 0.9f, 0.9f}, pillar{0.8f, 0.2f, 0.15f},
      loop{0.2f, 0.5f, 0.9f};
  Piece(e, Shape(kr::MeshKind::Plane, {600, 1, 2600}), {0, -0.01f, 1200}, {}, {0.3f, 0.55f, 0.25f}, batched);
  int pieces = 1;
  for (int i = 0; pieces < 300; ++i) {
    float z = float(i) * 20.0f;
    Piece(e, Shape(kr::MeshKind::Box, {8, 0.5f, 20}), {0, 0, z}, {}, road, batched);
    ++pieces;
    for (float side : {-4.2f, 4.2f}) {
      Piece(e, Shape(kr::MeshKind::Box, {0.3f, 0.8f, 20}), {side, 0.6f, z}, {}, rail, batched)->GetObject().SetLayer(25);
      ++pieces;
    }
    if (i % 3 == 1) {
      Piece(e, Shape(kr::MeshKind::Wedge, {6, 1.5f, 6}), {0, 1, z}, {}, ramp, batched);
      ++pieces;
    }
    if (i % 2 == 0) {
      for (float side : {-6.0f, 6.0f})
        Piece(e, Shape(kr::MeshKind::Cylinder, {}, 0.4f, 6), {side, 3, z}, {}, pillar, batched)->GetObject().SetLayer(25);
      pieces += 2;
    }
    if (i % 10 == 5) {
      Piece(e, Shape(kr::MeshKind::TorusSegment, {}, 8, 0, 0.6f, 330), {0, 8.5f, z}, {}, loop, batched);
      ++pieces;
    }
  }

  c->car = e.CreateObject("Car");
  c->car->SetLocalPosition({0, 1, 5});
  Piece(e, Shape(kr::MeshKind::Box, {2, 1, 4}), {0, 0.5f, 0}, {}, {0.1f, 0.3f, 0.8f}, false, c->car);
  for (float x : {-1.0f, 1.0f})
    for (float zz : {-1.4f, 1.4f})
      Piece(e, Shape(kr::MeshKind::Cylinder, {}, 0.45f, 0.35f), {x, 0, zz}, {0, 0, 90}, {0.1f, 0.1f, 0.1f}, false, c->car);
  for (int t = 0; t < 8; ++t)
    Piece(e, Shape(kr::MeshKind::Box, {2, 2, 5}), {t % 2 ? 2.0f : -2.0f, 1.25f, 30.0f + 25.0f * float(t)}, {},
          {0.7f, 0.1f, 0.6f}, false);
  kr::Object* dust = e.CreateObject("Dust", c->car);
  dust->SetLocalPosition({0, 0, -2});
  auto* ps = dust->AddComponent<kr::ParticleSystem>();
  ps->rate = 120;
  ps->lifetime = 1.5f;
  ps->size = 0.4f;
  ps->speed = 2;
  ps->color = {0.8f, 0.7f, 0.5f, 0.6f};
  e.Frame(1.0 / 60);
  return c;
}

void RunFrames(benchmark::State& state, bool batched) {
  std::string error;
  auto course = BuildCourse(batched, error);
  if (!course) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  course->quality->SetQualityLevel(int(state.range(0)));
  kr::Renderer& r = *course->renderer;
  r.RenderFrame();
  r.Finish();
  float z = 5;
  for (auto _ : state) {
    z += 0.3f;  // the car drives on, so its shadow and dust move with it
    course->car->SetLocalPosition({0, 1, z});
    course->engine->Frame(1.0 / 60);
    r.RenderFrame();
    r.Finish();
  }
  const kr::RenderStats& s = r.Stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = double(s.triangles);
  state.counters["static_batches"] = s.staticBatches;
  state.counters["culled"] = s.culled;
  state.counters["particles"] = s.particles;
}

void BM_CourseFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_CourseFrameUnbatched(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_CourseFrame)->ArgName("quality")->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CourseFrameUnbatched)->ArgName("quality")->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();


// --- a shipped level, as a player sees it ---

// The whole game on "InGame1" (course, scenery, vehicle, interface), offscreen at 1280x720, after
// the intro camera has handed over to the follow camera; the car drives on at full throttle while
// frames are measured. Every run loads the level afresh and measures the same first 4 s of driving,
// so each quality level and each repetition draws the same stretch of the course (a car left
// driving on would end up past the finish, looking at an empty sky).
struct Level {
  std::unique_ptr<kr::Engine> engine;
  kr::Renderer* renderer = nullptr;
  kr::QualitySettings* quality = nullptr;
};

std::unique_ptr<Level> LoadLevel(std::string& error) {
  auto l = std::make_unique<Level>();
  const std::string data = "/tmp/kr_bench_render_level";
  std::filesystem::remove_all(data);
  kr::Paths p{KR_SOURCE_DIR "/content", data, data, data};
  kr::Settings s;
  s.SetInt("window.width", 1280);
  s.SetInt("window.height", 720);
  s.SetBool("render.offscreen", true);
  l->engine = std::make_unique<kr::Engine>(p, s);
  kr::Engine& e = *l->engine;
  e.Log().SetConsoleLevel(kr::LogLevel::Off);
  kr::AppOptions o;
  o.headless = true;
  if (!kr::InstallServices(e, o) || !(l->renderer = e.GetService<kr::Renderer>())) {
    error = "the services or the offscreen renderer did not start";
    return nullptr;
  }
  l->quality = e.GetService<kr::QualitySettings>();
  if (!e.LoadSceneNow("InGame1")) {
    error = "InGame1 did not load";
    return nullptr;
  }
  for (int i = 0; i < 6 * 60; ++i) e.Frame(1.0 / 60);  // the intro camera, then play
  return l;
}

void BM_LevelFrame(benchmark::State& state) {
  std::string error;
  std::unique_ptr<Level> level = LoadLevel(error);
  if (!level) {
    state.SkipWithError(("no level: " + error).c_str());
    return;
  }
  level->quality->SetQualityLevel(int(state.range(0)));
  kr::Renderer& r = *level->renderer;
  kr::VehiclePhysicsController* car = level->engine->FindFirst<kr::VehiclePhysicsController>();
  r.RenderFrame();
  r.Finish();
  for (auto _ : state) {
    if (car) {
      car->readInput = false;
      car->throttle = 1;
    }
    level->engine->Frame(1.0 / 60);
    r.RenderFrame();
    r.Finish();
  }
  const kr::RenderStats& st = r.Stats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["triangles"] = double(st.triangles);
  state.counters["static_batches"] = st.staticBatches;
  state.counters["culled"] = st.culled;
}

BENCHMARK(BM_LevelFrame)
    ->ArgName("quality")
    ->DenseRange(0, 5)
    ->Iterations(4 * 60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
