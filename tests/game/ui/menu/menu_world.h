// Fixture of the menu tests: the sound world (silent recording audio, tweens, the real sound
// templates and clips) with a headless host, and a small "MenuPage" built the way the real one is: the
// menu controller with its five pages, the menu vehicle, the showroom vehicles, the overlays, the
// scene's sound manager with the menu clips, and the vehicle page with its controls. The scenes the
// menu loads ("Loading", the daily bonus scene) are empty stand-ins.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "game/ui/menu/menu_manager.h"
#include "tests/game/audio/sound_world.h"

namespace kickramp::test {

inline constexpr const char* kMenuObjects = R"(
  { "template": "templates/audio/sound_manager.json",
    "overrides": { "Music:AudioSource.clip": "sounds/music_menu.ogg",
                   "CheckpointSound:AudioSource.clip": "sounds/menu_page.wav" } },
  { "name": "MenuCar" },
  { "name": "AllVsCars", "active": false,
    "children": [ { "name": "Car0" }, { "name": "Car1" }, { "name": "Car2" } ] },
  { "name": "Pages", "children": [
    { "name": "MainMenu" },
    { "name": "CarSelection", "active": false,
      "components": [ { "type": "VehicleSelection", "menu": "/Menu",
        "carsPrice": [0, 500, 1200],
        "allCars": ["/AllVsCars/Car0", "/AllVsCars/Car1", "/AllVsCars/Car2"],
        "carNames": ["Name0", "Name1", "Name2"],
        "carSpecifications": ["Spec0", "Spec1", "Spec2"],
        "totalCash": "Cash", "priceText": "Price",
        "buyBtn": "Buy", "storebuy": "StoreBuy", "pricePatch": "PricePatch", "selectBtn": "Select",
        "dBPatch": "DBPatch", "bpPatch": "BPPatch", "hand": "Hand",
        "mImg_barSpeed": "SpeedBar", "mImg_barBrake": "BrakeBar", "mImg_barHandling": "HandlingBar" } ],
      "children": [
        { "name": "Name0" }, { "name": "Name1" }, { "name": "Name2" },
        { "name": "Spec0" }, { "name": "Spec1" }, { "name": "Spec2" },
        { "name": "Cash", "components": [ { "type": "Text" } ] },
        { "name": "Price", "components": [ { "type": "Text" } ] },
        { "name": "Buy" }, { "name": "StoreBuy" },
        { "name": "PricePatch", "components": [ { "type": "Image", "enabled": false } ] },
        { "name": "Select" }, { "name": "DBPatch" }, { "name": "BPPatch" }, { "name": "Hand" },
        { "name": "SpeedBar", "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 0.9 } ] },
        { "name": "BrakeBar", "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 0.9 } ] },
        { "name": "HandlingBar", "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 0.9 } ] } ] },
    { "name": "LevelSelection", "active": false },
    { "name": "Store", "active": false },
    { "name": "Settings", "active": false } ] },
  { "name": "LoadingOverlay", "active": false },
  { "name": "PrivacyPolicy" },
  { "name": "ExitPage", "active": false },
  { "name": "Menu", "components": [ { "type": "MenuManager",
    "AllMenus": ["/Pages/MainMenu", "/Pages/CarSelection", "/Pages/LevelSelection", "/Pages/Store", "/Pages/Settings"],
    "menucar": "/MenuCar", "allVsCars": "/AllVsCars", "LoadingPage": "/LoadingOverlay",
    "privacyPolicyPopUp": "/PrivacyPolicy", "ExitPage": "/ExitPage" } ] }
)";

class MenuWorld {
 public:
  // `extraObjects`: more objects of "MenuPage" (without a leading comma).
  explicit MenuWorld(const std::string& extraObjects = "") {
    sound.Scene("MenuPage", std::string(kMenuObjects) + (extraObjects.empty() ? "" : ", " + extraObjects));
    sound.Scene("Loading", R"({ "name": "LoadingStandIn" })");
    sound.Scene(MenuManager::kDailyBonusScene, R"({ "name": "DailyBonusStandIn" })");
  }
  ~MenuWorld() {
    MenuManager::fromLevelComplete = false;
    MenuManager::DefaultMenu = MenuManager::Menu::MainMenu;
  }

  // A new launch of the game over the same preference store, on "MenuPage"; the menu has started
  // when this returns.
  MenuManager& Open() {
    kr::Engine& e = sound.Launch();
    host = e.AddService(std::make_unique<kr::Host>(e, kr::HostOptions{true}));
    EXPECT_TRUE(e.LoadSceneNow("MenuPage")) << sound.Errors();
    sound.Frames(1);
    EXPECT_NE(MenuManager::instance.Get(), nullptr);
    return *MenuManager::instance;
  }

  kr::Engine& E() { return sound.E(); }
  kr::Prefs& P() { return sound.P(); }
  kr::Object& Obj(const std::string& path) {
    kr::Object* o = E().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Visible(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
  void Frames(int n) { sound.Frames(n); }
  void Seconds(double s) { sound.Seconds(s); }

  SoundWorld sound;
  kr::Host* host = nullptr;
};

}  // namespace kickramp::test
