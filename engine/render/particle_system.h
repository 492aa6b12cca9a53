// ParticleSystem: round, camera-facing particles emitted from its object in a cone around the
// object's +y: a burst when it starts playing and/or a continuous rate. Particles live in the
// emitter's space (they move with it) and fade out over their lifetime.
//
// Particles are a pure function of game time since Play(), not a per-frame simulation: a stopped
// or invisible system costs nothing, a headless run keeps IsPlaying() right without a renderer,
// and the same run always gives the same picture. Game time means they slow with the time scale.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kr {

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;  // Play() each time the component becomes active
  bool looping = true;      // emit until Stop(); otherwise for `duration` seconds
  float duration = 5.0f;    // game seconds of emission of a non-looping system
  float rate = 10.0f;       // particles per game second
  int burst = 0;            // particles emitted at once when it starts playing
  float lifetime = 1.0f;    // game seconds
  float speed = 5.0f;       // metres per second
  float size = 0.2f;        // metres across
  Color color = Color::White();
  float spreadAngle = 25.0f;  // half angle of the emission cone, degrees
  float gravity = 0.0f;       // metres per second squared, pulls along world -y
  int maxParticles = 1000;    // alive at once; the oldest beyond it are not drawn
  int seed = 0;               // varies the pattern between systems with equal settings

  // Starts emitting (a new burst, a new duration). Does nothing while already playing.
  void Play();
  // Stops emitting; particles already out live their lifetime but IsPlaying() is false at once.
  void Stop();
  // Emitting, or (non-looping) its last particles are still alive.
  bool IsPlaying() const;

  struct Particle {
    Vec3 position;  // world
    Color color;
    float size;
  };
  // The particles alive at game time `now`, in world space. `keepFraction` (0..1) thins them
  // evenly, for lower quality levels.
  void CollectParticles(double now, float keepFraction, std::vector<Particle>& out) const;
  std::size_t AliveCount(double now, float keepFraction) const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class Renderer;
  struct Cycle {
    double start;
    double stop;  // emission end; infinity while a looping cycle runs
  };
  double Now() const;
  double EmissionEnd(const Cycle& c) const;
  template <class F> void ForEachAlive(double now, float keepFraction, F&& f) const;

  std::vector<Cycle> cycles_;  // the running cycle last; older ones only while particles live
  bool playing_ = false;
};

}  // namespace kr
