// Trackstweener: the fly-in of a level's track pieces. Each time its object becomes active every
// object of its five lists jumps out of place and flies back to where it stands over 0.5 s (game
// time, through the tweening service), one after another:
//
//   list            displaced by            first delay             delay step
//   movefrom_obj    +val on local y         0.2 s                   0.1 s
//   fromLeft_obj    -val on local x         after movefrom_obj      0.1 s
//   scalefrom_obj   scale 0 (ease-out-back) 0.2 s                   0.1 s
//   fromDown_obj    -val on local y         1.2 s                   0.1 s   (name and position logged)
//   fromRight_obj   +1000 on local x        0.6 s                   0.2 s
//
// A null entry is skipped but still takes its place in the delay order. An activation that comes
// while an earlier fly-in is still under way puts those objects back where they stood first, so a
// piece never settles at a displaced spot.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"

namespace kr {
class Object;
}

namespace kickramp {

class Trackstweener : public kr::Component {
 public:
  static constexpr double kFlyInSeconds = 0.5;

  std::vector<kr::Ref<kr::Object>> movefrom_obj;
  std::vector<kr::Ref<kr::Object>> fromLeft_obj;
  std::vector<kr::Ref<kr::Object>> scalefrom_obj;
  std::vector<kr::Ref<kr::Object>> fromDown_obj;
  std::vector<kr::Ref<kr::Object>> fromRight_obj;

  // Start delay in seconds of entry `index` of a list after the activation.
  static double MoveFromDelay(int index) { return 0.2 + 0.1 * index; }
  static double FromLeftDelay(int moveFromCount, int index) { return 0.2 + 0.1 * (moveFromCount + index); }
  static double ScaleFromDelay(int index) { return 0.2 + 0.1 * index; }
  static double FromDownDelay(int index) { return 1.2 + 0.1 * index; }
  static double FromRightDelay(int index) { return 0.6 + 0.2 * index; }

  void OnActivate() override;

 private:
  // One running fly-in and the local pose its object flies home to.
  struct Flight {
    kr::Ref<kr::Object> object;
    kr::TweenId tween;
    kr::Vec3 homePosition;
    kr::Vec3 homeScale;
  };
  void SettleUnfinished(kr::TweenService& tw);
  void FlyIn(kr::TweenService& tw, kr::Object& o, kr::Vec3 offset, double delay);
  void PopIn(kr::TweenService& tw, kr::Object& o, double delay);

  int val = 500;  // metres of the fly-in along y and from the left
  std::vector<Flight> flights_;
};

}  // namespace kickramp
