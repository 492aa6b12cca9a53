// ZoneReaction: a course object that acts when the player's vehicle enters its trigger zone. The
// zone is a child of the object, so the vehicle finds the reaction on the zone's parent; a course
// object of a folder above this one (the helicopter of game/level) implements it, and the vehicle
// needs no header of that folder.
#pragma once

namespace kickramp {

class ZoneReaction {
 public:
  // The player's vehicle has entered the zone; called once per entry.
  virtual void OnVehicleEnteredZone() = 0;

 protected:
  ~ZoneReaction() = default;
};

}  // namespace kickramp
