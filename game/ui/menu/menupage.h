// Menupage: a page controller that switches its pages by plain showing and hiding: the main menu,
// settings, the vehicle selection with its 3D showroom, and the level page. Choosing the vehicle
// stores "SelectedCar" (always 1: nothing moves the carousel position kept here) and opens the level
// page. Every operation leaves a short trace line in the log. Which pages each operation shows and
// hides is the row of the same name in the PageSet beside it (a row taken in any state).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class Menupage : public kr::Component {
 public:
  static constexpr const char* kMoreGamesLink = "market://search?q=pub:Pellomar";

  kr::Ref<kr::Object> menu, settings;
  kr::Ref<kr::Object> ls;            // level page
  kr::Ref<kr::Object> bikeselection;
  kr::Ref<kr::Object> bikeset3d;     // vehicle showroom
  kr::Ref<kr::Object> menuset, bgcanvas;

  void opensettings();
  void settingsclose();
  void play();
  void bikeselectplay();
  void backtomenu();
  void backtobikeselection();
  void moregames();

 private:
  // The page set's row named `op`, after the trace line.
  void Move(const char* op, const std::string& trace);
  int CurIndex = 1;
};

}  // namespace kickramp
