// libFuzzer target for the scene and template loader: arbitrary bytes as a scene file must give
// errors or a scene, never a crash, a hang or a leak. Built by the "fuzz" preset (clang):
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_scene_loader
//   build/fuzz/tests/engine/core/fuzz_scene_loader -max_total_time=60
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace {

// A component with one field of every kind the loader converts, so fuzzed values reach each path.
class FuzzTarget : public kr::Component {
 public:
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  kr::Vec3 v;
  kr::Color c;
  kr::Quat q;
  kr::Ref<kr::Object> obj;
  kr::Ref<FuzzTarget> peer;
  std::vector<kr::Ref<kr::Object>> list;
  kr::EventList onClick;
  void Poke() {}
};
KR_REGISTER_COMPONENT(FuzzTarget) {
  KR_FIELD(i);
  KR_FIELD(f);
  KR_FIELD(b);
  KR_FIELD(s);
  KR_FIELD(v);
  KR_FIELD(c);
  KR_FIELD(q);
  KR_FIELD(obj);
  KR_FIELD(peer);
  KR_FIELD(list);
  KR_FIELD(onClick);
  KR_OP(Poke);
}

struct World {
  std::string dir;
  std::unique_ptr<kr::Engine> engine;
  World() {
    char tmpl[] = "/tmp/kr_fuzz_scene_XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/scenes");
    std::filesystem::create_directories(dir + "/templates");
    // A template the fuzzed scene may instance (and override), including itself through scenes.
    std::ofstream(dir + "/templates/t.json")
        << R"({ "object": { "name": "T", "components": [ { "type": "FuzzTarget", "i": 1 } ],
                            "children": [ { "name": "C" } ] } })";
    kr::Paths p;
    p.content = dir;
    p.data = p.config = p.state = dir;
    engine = std::make_unique<kr::Engine>(p, kr::Settings{});
    engine->Log().SetConsoleLevel(kr::LogLevel::Off);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World w;  // one engine for the whole run; each input is checked as a fresh file
  {
    std::ofstream f(w.dir + "/scenes/fuzz.json", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  std::vector<kr::SceneFileError> errors;
  w.engine->CheckSceneFile("scenes/fuzz.json", errors);
  return 0;
}
