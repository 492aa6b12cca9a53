// Powertrain: the engine and automatic gearbox behind VehiclePhysicsController, kept as plain
// arithmetic so it can be checked without a physics world.
//
// The model, in the units designers write:
//  - topSpeed (km/h) is a limiter: drive fades to nothing over the last 2 % below it and is zero above
//    it. Nothing brakes a car that is faster (a steep descent, a lowered limit); it just stops pulling.
//  - Gears: gearCount forward gears whose ratios, relative to top gear, run geometrically from
//    firstGearRatio (first gear) down to 1 (top gear). Top gear reaches maxRpm exactly at top speed,
//    so the gearing follows the top speed: retuning topSpeed re-spreads the gears.
//  - rpm = maxRpm x speed x ratio / topSpeed, held at minRpm or more; in first gear at low speed the
//    clutch slips and the throttle alone raises the revs (up to 40 % of the range).
//  - Shifts: up when the engine passes 92 % of maxRpm (no drive for shiftTime while shifting), down when
//    the next lower gear would run under 80 % of maxRpm. The gap between the two gives hysteresis.
//  - engineTorque (N m) is the engine's peak torque; the torqueCurve samples (evenly spaced from minRpm
//    to maxRpm, 1 = peak) shape it over the rpm range, and topGearRatio is the wheel torque per engine
//    torque in top gear (gearbox and axle together). Drive force on the road =
//    throttle x engineTorque x curve(rpm) x ratio(gear) x topGearRatio / wheelRadius.
//    Doubling minRpm and maxRpm together therefore changes the sound of the engine, not its pull;
//    engineTorque is the pull.
//  - Reverse uses the first-gear ratio and is limited to reverseSpeed (km/h).
#pragma once

#include <vector>

namespace kr {

struct PowertrainTuning {
  float topSpeed = 200;        // km/h
  float minRpm = 2000;
  float maxRpm = 10000;
  float engineTorque = 6000;   // N m, the engine's peak
  float topGearRatio = 0.5f;   // wheel torque per engine torque in top gear
  int gearCount = 5;
  float firstGearRatio = 2.6f; // first gear relative to top gear
  float shiftTime = 0.15f;     // seconds without drive during a shift
  float reverseSpeed = 40;     // km/h
  std::vector<float> torqueCurve;  // empty: flat
};

class Powertrain {
 public:
  // Advances gear and rpm for `speed` (m/s along the car, negative backwards) and returns the total
  // drive force on the road in newtons for `throttle` (0..1 forwards, -1..0 in reverse).
  float Step(float speed, float throttle, float dt, float wheelRadius, const PowertrainTuning& t);

  int Gear() const { return gear_; }  // 1..gearCount, -1 in reverse
  float Rpm() const { return rpm_; }
  bool Shifting() const { return shift_timer_ > 0; }

  // Relative ratio of a forward gear (1..gearCount); first gear is firstGearRatio, top gear 1.
  static float GearRatio(int gear, const PowertrainTuning& t);
  // Torque curve factor at an rpm (linear between samples, clamped to the ends).
  static float Curve(float rpm, const PowertrainTuning& t);

 private:
  int gear_ = 1;
  float rpm_ = 0;
  float shift_timer_ = 0;
};

}  // namespace kr
