// The plain show-and-hide page controller: which pages each operation shows and hides, the stored
// vehicle choice and the more-games link.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "game/ui/menu/menupage.h"
#include "tests/game/game_world.h"
#include "tests/game/ui/pages/shipped_page_set.h"

namespace kickramp {
namespace {

// Drives the plain page controller through its six show-and-hide operations and checks the state
// of seven pages after each one. The pages are bare objects carrying the garage's object names, so
// the page set read from the garage scene resolves to them while the controller reaches the same
// objects through its own fields. One controller serves all the cases in turn, so page states
// carry over between them. At the end the stored vehicle choice and the link opened through the
// host are checked.
TEST(MenupageTest, EachOperationShowsAndHidesItsPages) {
  test::GameWorld w;
  kr::Engine& e = w.E();
  auto* host = e.AddService(std::make_unique<kr::Host>(e, kr::HostOptions{true}));
  kr::Object* controller = e.CreateObject("Menu");
  auto* m = controller->AddComponent<Menupage>();
  // The pages by their field names, carrying the garage's object names.
  std::map<std::string, kr::Object*> pages, byObjectName;
  // Only the first entry spells out std::pair: the list takes its element type from it and the
  // other braces convert to that. Each pass puts one object into both maps, so a page found by
  // field name is the one the page set finds by object name.
  for (auto [n, objectName] : {std::pair{"menu", "MainPage"}, {"settings", "SettingsPage"}, {"ls", "LevelsPage"},
                               {"bikeselection", "CarouselPage"}, {"bikeset3d", "CarouselSet"}, {"menuset", "MenuSet"},
                               {"bgcanvas", "Vignette"}})
    byObjectName[objectName] = pages[n] = e.CreateObject(objectName);
  test::UseShippedPageSet(*controller->AddComponent<PageSet>(), "scenes/garage.json",
                          [&](const std::string& n) { return byObjectName[n]; });
  m->menu = pages["menu"];
  m->settings = pages["settings"];
  m->ls = pages["ls"];
  m->bikeselection = pages["bikeselection"];
  m->bikeset3d = pages["bikeset3d"];
  m->menuset = pages["menuset"];
  m->bgcanvas = pages["bgcanvas"];

  struct Case {
    const char* what;
    void (Menupage::*op)();
    std::map<std::string, bool> after;  // pages this operation shows or hides
  };
  const Case cases[] = {
      {"opensettings", &Menupage::opensettings, {{"settings", true}}},
      {"settingsclose", &Menupage::settingsclose, {{"menu", true}, {"settings", false}}},
      {"play", &Menupage::play,
       {{"bikeselection", true}, {"bikeset3d", true}, {"menu", false}, {"menuset", false}, {"bgcanvas", false}}},
      {"bikeselectplay", &Menupage::bikeselectplay, {{"ls", true}, {"bikeselection", false}, {"bikeset3d", false}}},
      {"backtobikeselection", &Menupage::backtobikeselection, {{"ls", false}, {"bikeselection", true}, {"bikeset3d", true}}},
      {"backtomenu", &Menupage::backtomenu,
       {{"bikeselection", false}, {"bikeset3d", false}, {"menu", true}, {"bgcanvas", true}, {"menuset", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every page starts the other way round, so each listed change shows.
    for (auto& [name, visible] : c.after) pages[name]->SetActive(!visible);
    // Taken after the listed pages are flipped and before the operation runs, so it holds whatever
    // earlier cases left. For opensettings that is the six pages other than settings.
    std::map<std::string, bool> untouched;
    for (auto& [name, page] : pages)
      if (!c.after.count(name)) untouched[name] = page->ActiveSelf();
    (m->*c.op)();
    for (auto& [name, visible] : c.after) EXPECT_EQ(pages[name]->ActiveSelf(), visible) << name;
    for (auto& [name, was] : untouched) EXPECT_EQ(pages[name]->ActiveSelf(), was) << name << " is left alone";
  }
  // The fallback of -1 differs from the expected 1, so an absent key fails the check instead of
  // passing as a default.
  EXPECT_EQ(w.P().GetInt("SelectedCar", -1), 1) << "nothing moves the position from 1";

  m->moregames();
  // An assertion rather than an expectation, because the next line indexes the first link and must
  // not run on an empty list.
  ASSERT_EQ(host->OpenedLinks().size(), 1u);
  EXPECT_EQ(host->OpenedLinks()[0], "market://search?q=pub:Pellomar");
}

}  // namespace
}  // namespace kickramp
