// TriggerLog: writes the trigger events (and optionally the collisions) of its object to the log and
// counts them. A diagnostic for test scenes and automation, at information level:
//   "trigger enter: /Zone <- Car", "trigger exit: /Zone <- Car", "collision: /Wall <- Car".
#pragma once

#include <string>

#include "engine/core/component.h"

namespace kr {

class TriggerLog : public Component {
 public:
  int enterCount = 0;
  int exitCount = 0;
  int collisionCount = 0;
  bool logCollisions = false;
  std::string lastOther;  // name of the other collider of the last event

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollision(const Collision& collision) override;
};

}  // namespace kr
