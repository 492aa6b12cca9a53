/*
 * Follows the active vehicle and shows its speed as a whole number. The vehicle is cached in car_,
 * and the holder's list is searched again only when that one is gone or inactive.
 */
#include "game/ui/ingame/speed_readout.h"

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/vehicle/in_game_car_handler.h"

namespace kickramp {

KR_REGISTER_COMPONENT(SpeedReadout) { KR_FIELD(txt_Speed); }

void SpeedReadout::OnFrame() {
  kr::VehiclePhysicsController* car = car_.Get();
  if (!car || !car->GetObject().ActiveInHierarchy()) {
    // The holder shows its chosen vehicle when play begins: follow the one that is active.
    car = nullptr;
    if (InGameCarHandler* holder = InGameCarHandler::instance.Get())
      for (auto& v : holder->mg_inGameCarArray)
        if (kr::Object* o = v.Get(); o && o->ActiveInHierarchy()) {
          // An active object without a physics controller is passed over and the search goes on.
          car = o->GetComponent<kr::VehiclePhysicsController>();
          if (car) break;
        }
    car_ = car;
  }
  kr::Text* text = txt_Speed.Get();
  if (!text) return;
  // The sign is dropped before rounding, so -12.6 reads 13. shown_ starts at -1, which no speed
  // can equal, so the first number is written even when it is 0.
  const int kmh = car ? static_cast<int>(std::lround(std::fabs(car->Speed()))) : 0;
  if (kmh == shown_) return;
  shown_ = kmh;
  text->SetText(std::to_string(kmh));
}

}  // namespace kickramp
