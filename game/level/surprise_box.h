// SurpriseBox: a box on the course collected by driving through its surpriseBoxTrigger.
//
// A box is lucky when its parent object is named exactly "CollectableObjectLuckyBox". A lucky box
// unlocks vehicle 1 of the vehicle carousel and is collected once per install: "2ndCar" + BoxNumber
// holds 1 from then on and the box is hidden on every later load. Any other box pays a blueprint.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class SurpriseBox : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  kr::Ref<kr::Object> objectParticle;  // effect shown on collection
  kr::Ref<kr::Object> box;             // the box's body, hidden on collection
  kr::Ref<kr::Object> Coin;            // coin whose animator is switched off at start
  int BoxNumber = 0;                   // identifies a lucky box across launches

  void OnStart() override;
  void CollectBox();

  bool IsLuckyBox() { return isLuckyBox; }

 private:
  bool isLuckyBox = false;
  bool collected_ = false;
};

}  // namespace kickramp
