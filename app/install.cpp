#include "app/install.h"

#include <algorithm>

#include "engine/ads/ads_service.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/deferred_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/host/notification_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/net/net.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/surface/screen.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_service.h"
#include "engine/vehicle/drive_settings.h"
#include "engine/video/video.h"

namespace kr {

bool InstallServices(Engine& engine, const AppOptions& options) {
  // Order matters: services run their frame hooks in the order they are added.
  // --- prefs (first: every other service and component may read preferences) ---
  // An unusable data folder or file is logged by Prefs, which then keeps values for the run only.
  Paths::EnsureDir(engine.GetPaths().data);
  // Downloads of a run that was killed midway left their temporary files; no one else removes them.
  RemoveLeftoverDownloads(engine.GetPaths().data, engine.Log());
  Prefs* prefs = engine.AddService(std::make_unique<Prefs>(engine.GetPaths().data + "/prefs.sqlite", engine.Log()));
  if (options.freshInstall) {
    prefs->DeleteAll();
    engine.Log().Info("prefs: --fresh: every key of " + prefs->DatabasePath() + " was deleted");
  }
  // --- input (BeginFrame: polls events) ---
  // Reads the window's events once the renderer has opened it; scripts inject into the same queue.
  engine.AddService(std::make_unique<InputService>(engine));
  // --- net (BeginFrame: delivers finished requests) ---
  engine.AddService(std::make_unique<Net>(engine.GetSettings(), engine.Log()))->Client().SetContent(&engine.Content());
  // --- physics (PhysicsStep) ---
  // The world steps after every OnPhysicsStep (physics.substeps splits each 0.02 s step, default 2).
  // Vehicles read the keyboard and gamepad through the input service: Up/W or the stick forward is
  // the throttle, Down/S the brake (held at a standstill it reverses), Left/Right steer, Space is the
  // handbrake; tilt is the accelerometer or its keyboard stand-in.
  engine.AddService(std::make_unique<PhysicsWorld>(engine));
  {
    auto* drive = engine.AddService(std::make_unique<DriveSettings>(engine.GetSettings()));
    struct KeyboardDrive : DriveInputSource {
      explicit KeyboardDrive(const InputService& in) : input(in) {}
      void Read(DriveInput& out) override {
        const float v = input.GetAxis("Vertical");
        out.throttle = v > 0 ? v : 0;
        out.brake = v < 0 ? -v : 0;
        out.steer = input.GetAxis("Horizontal");
        out.handbrake = input.GetKey(Key::Space);
        out.tilt = std::clamp(input.Acceleration().x, -1.0f, 1.0f);
      }
      const InputService& input;
    };
    if (const InputService* input = engine.GetService<InputService>()) drive->SetSource(std::make_unique<KeyboardDrive>(*input));
  }
  // --- tween (Update) ---
  engine.AddService(std::make_unique<TweenService>(engine));
  // --- audio ---
  // audio.backend: "auto" (the sound card in window runs, silent and recording headless), "sdl" or
  // "silent". A sound card that cannot be opened leaves the run silent, with a warning.
  {
    Settings& s = engine.GetSettings();
    std::string backend = s.GetString("audio.backend", "auto");
    if (backend != "auto" && backend != "sdl" && backend != "silent") {
      engine.Log().Warning("audio.backend: unknown value \"" + backend + "\" (auto, sdl or silent); using auto");
      backend = "auto";
    }
    std::unique_ptr<AudioBackend> out;
    if (backend == "sdl" || (backend == "auto" && !options.headless)) {
      SdlMixerOptions mo;
      mo.frequency = int(s.GetInt("audio.frequency", mo.frequency));
      mo.bufferFrames = int(s.GetInt("audio.buffer_frames", mo.bufferFrames));
      mo.voices = int(s.GetInt("audio.voices", mo.voices));
      // The device opens after the first frame is presented; its libraries load meanwhile.
      out = std::make_unique<DeferredAudioBackend>(
          engine.Log(), [mo](std::string& err) { return OpenSdlMixerBackend(mo, err); });
    }
    if (!out) out = std::make_unique<SilentAudioBackend>();
    engine.AddService(std::make_unique<AudioService>(engine, std::move(out)));
  }
  // --- ui (Update: pointer events to elements; EndFrame: fills the overlay before video, ads and
  // render) ---
  {
    auto* ui = engine.AddService(std::make_unique<UiService>(engine));
    ui->SetDrawing(!options.headless || !options.screenshot.empty() || engine.GetSettings().GetBool("render.offscreen", false));
  }
  // --- host, ads ---
  // Host: links, activity and share calls, device facts. Notifications: the schedule lives in the
  // preference store's file; due ones go to the desktop's notification service in window runs.
  // Video: its EndFrame puts the full-screen clip over the interface, so it comes after ui.
  {
    Host* host = engine.AddService(std::make_unique<Host>(engine, HostOptions{options.headless}));
    std::unique_ptr<NotificationPresenter> presenter;
    if (!options.headless) presenter = MakeDesktopNotificationPresenter(host->Facts().productName);
    auto* notifications = engine.AddService(std::make_unique<NotificationScheduler>(
        NotificationDatabasePath(engine.GetPaths().data), engine.GetClock(), engine.Log(), std::move(presenter)));
    if (!options.openedFromNotification.empty()) notifications->SetOpenedFrom(options.openedFromNotification);
  }
  engine.AddService(std::make_unique<Video>(engine));
  // Ads draw over the interface (their EndFrame appends after ui's) and take the pointer actions
  // that land on them (their BeginFrame reads input's).
  engine.AddService(std::make_unique<AdsService>(engine));
  // --- render (EndFrame: draws) ---
  // ScreenInfo and QualitySettings exist in every run (layout, hit tests and quality choices work
  // headless). The renderer exists in window runs, and in headless runs that render: --screenshot,
  // or render.offscreen = true for scripts that take screenshots.
  {
    Settings& s = engine.GetSettings();
    WindowOptions wo = WindowOptions::FromSettings(s);
    auto* screen = engine.AddService(std::make_unique<ScreenInfo>());
    screen->width = wo.width;
    screen->height = wo.height;
    screen->safeArea = {float(s.GetFloat("ui.safe_area_left", 0)), float(s.GetFloat("ui.safe_area_top", 0)),
                        float(s.GetFloat("ui.safe_area_right", 0)), float(s.GetFloat("ui.safe_area_bottom", 0))};
    engine.AddService(std::make_unique<QualitySettings>(s));
    const bool wantRenderer = !options.headless || !options.screenshot.empty() || s.GetBool("render.offscreen", false);
    if (wantRenderer) {
      wo.offscreen = options.headless;
      std::string err;
      auto renderer = Renderer::Create(engine, wo, err);
      if (renderer) {
        engine.AddService(std::move(renderer));
      } else if (options.headless) {
        engine.Log().Error("render: " + err + "; this headless run cannot take screenshots");
      } else {
        engine.Log().Error("render: cannot open the window: " + err);
        return false;
      }
    }
  }
  // --- script ---
  (void)engine;
  (void)options;
  return true;
}

}  // namespace kr
