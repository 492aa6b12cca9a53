// Fixture of the sound tests: a game world with the silent recording audio backend and the tweening
// service, over a content folder that holds the game's real sound templates and clips and the small
// scenes each test writes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"
#include "tests/game/game_world.h"

namespace kickramp::test {

class SoundWorld {
 public:
  SoundWorld() {
    namespace fs = std::filesystem;
    const std::string repo = std::string(KR_SOURCE_DIR) + "/content/";
    fs::create_directories(world.Content() + "/templates");
    fs::copy(repo + "sounds", world.Content() + "/sounds", fs::copy_options::recursive);
    fs::copy(repo + "templates/audio", world.Content() + "/templates/audio", fs::copy_options::recursive);
  }

  // Writes scenes/NAME.json with `objects` (the inside of the objects array) and lists it, in call order.
  void Scene(const std::string& name, const std::string& objects) {
    world.Write("scenes/" + name + ".json", R"({ "objects": [ )" + objects + " ] }");
    list_ += std::string(list_.empty() ? "" : ", ") + R"({ "name": ")" + name + R"(", "file": "scenes/)" + name + R"(.json" })";
    world.Write("scenes/scenes.json", R"({ "scenes": [ )" + list_ + " ] }");
  }

  // Starts the engine (after the scenes are written) with its services; the store keeps its values.
  kr::Engine& Launch() {
    world.Launch();
    kr::Engine& e = world.E();
    e.AddService(std::make_unique<kr::TweenService>(e));
    audio = e.AddService(std::make_unique<kr::AudioService>(e, std::make_unique<kr::SilentAudioBackend>()));
    return e;
  }
  kr::Engine& E() { return world.E(); }
  kr::Prefs& P() { return world.P(); }
  kr::SilentAudioBackend& Silent() { return *audio->Silent(); }
  // The error lines of the log, for failure messages.
  std::string Errors() {
    std::string out;
    for (const kr::LogLine& l : E().Log().Lines())
      if (l.level == kr::LogLevel::Error) out += l.text + "\n";
    return out;
  }
  void Frames(int n) { world.Frames(n); }
  void Seconds(double s) { world.Seconds(s); }
  // Loads `name` the way the game does: requested during a frame, switched at its end.
  void Load(const std::string& name) {
    ASSERT_TRUE(E().LoadScene(name));
    Frames(1);
    ASSERT_EQ(E().CurrentSceneName(), name);
  }

  GameWorld world;
  kr::AudioService* audio = nullptr;

 private:
  std::string list_;
};

}  // namespace kickramp::test
