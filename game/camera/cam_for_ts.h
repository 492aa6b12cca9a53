// CamForTS: a showroom camera that glides to one of several preset viewpoints (objects placed in
// the scene). Each frame it closes on the chosen viewpoint's position, shifted 0.5 m along world x,
// and its rotation, by 2 x frame time; At_FirstTruck picks a viewpoint, the P key goes back to the
// first. `Instance` is set when it starts; callers check it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class CamForTS : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  KR_INSTANCE_SLOT(CamForTS, Instance, {.fill = kr::kAtStart});
  KR_STATIC(CamForTS, int, clickCount, 0);  // kept for the showroom's scripts; nothing counts it

  std::vector<kr::Ref<kr::Object>> Truck_CamPos;

  // Viewpoint `pos` of Truck_CamPos; an index outside the list is logged and ignored.
  void At_FirstTruck(int pos);
  bool IsStarted() { return Is_Sart; }

  void OnStart() override;
  void OnFrame() override;

 private:
  kr::Ref<kr::Object> camPos;
  bool Is_Sart = false;
};

}  // namespace kickramp
