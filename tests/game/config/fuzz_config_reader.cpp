// Fuzz target of the configuration readers (clang's libFuzzer): any bytes as the common file, the
// menu-ad file and the per-app file, read and merged as a run would. The readers must end with a
// value or an error for every document, never crash or read out of bounds.
//
// From the repository root, with a new folder for the corpus it grows:
//   fuzz_config_reader -dict=tests/game/config/fuzz_config_reader.dict NEW_DIR content/server/ads2018
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "game/config/app_override.h"
#include "game/config/common_config_reader.h"
#include "game/config/config_value.h"
#include "game/config/menu_ad_config_reader.h"

using namespace kickramp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<int> list;
  ParseConfigList(text, list);

  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;

  CommonReadSteps steps;
  int names = 0;
  steps.VideoFileName = [&](VideoAdKind, int, const std::string&) { ++names; };
  steps.Warning = [](const std::string&) {};
  CommonConfig common;
  ReadCommonConfig(doc.child("GameData"), "http://fuzz.invalid/ads2018/allcomman.xml", common, steps);

  MenuAdConfig menu;
  ReadMenuAdConfig(doc.child("games"), "file:///fuzz/ads2018/Driving.xml", "com.kickramp.game", GameResolution::Portrait, menu);
  IsFoundInList("com.kickramp.game", menu.MenuAdLinkTo, text);

  int IPCheck = 0;
  ReadIpSwitch(doc.child("GameData"), "http://fuzz.invalid/apps/a.xml", IPCheck);
  AppOverride values;
  if (!ReadAppOverride(doc.child("GameData"), "http://fuzz.invalid/apps/a.xml", values)) {
    pugi::xml_document merged;
    merged.reset(doc);
    if (!MergeAppOverride(merged.child("GameData"), "http://fuzz.invalid/ads2018/allcomman.xml", values)) {
      CommonConfig again;
      ReadCommonConfig(merged.child("GameData"), "http://fuzz.invalid/ads2018/allcomman.xml", again, steps);
    }
  }
  return 0;
}
