// TweenService: value, move, scale, rotate and punch tweens on scene objects, ticked once per frame
// after timed routines and scheduled calls (Engine frame step 6).
//
//   auto& tw = *GetEngine().GetService<TweenService>();
//   tw.MoveTo(GetObject(), {0, 0, 0}, {.time = 5, .ease = Ease::Linear, .onComplete = [this] { OnReachingPoint(); }});
//   tw.Value(*this, 0.0f, 1.0f, {.time = 0.25, .ease = Ease::Linear}, [this](float v) { OnValueChange(v); });
//   tw.PunchScale(GetObject(), {-0.1f, -0.1f, -0.1f}, {.time = 0.5, .delay = 0.06});
//   if (tw.IsTweening(GetObject())) tw.StopAll(GetObject());
//
// Lifetime and safety:
//  - A tween holds a Ref to its object (and to the requesting component when the request names one,
//    see TweenTarget). It is dropped, without callbacks, once either is destroyed or the object's
//    destruction is requested; it never touches a destroyed object and never calls into a dead
//    component.
//  - While its object is inactive in the hierarchy a tween is paused: no time passes for it.
//  - A tween requested during a frame takes its first step in the next frame's update, so a 1 s
//    tween requested at game time T ends at T + 1, whichever hook requested it.
//  - Start values (the position a MoveTo leaves from, the scale a ScaleBy multiplies) are read when
//    the delay has passed. The *From requests put the object at the given value at once, delay or
//    not, and tween back to the value it had when asked.
//  - Stopping leaves the object as it is at that moment and calls nothing.
//  - Tweens on the same object run in request order each frame; on a shared property the later
//    one's write wins.
// Game time by default (stalls at time scale 0, runs at half speed at 0.5); TweenParams::realTime
// counts real seconds instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/tween/tween_params.h"

namespace kr {

class Component;
class Engine;
class Object;
struct TweenMotion;  // what one tween drives; private to tween_service.cpp

// Identifies one tween; false when the request was refused.
struct TweenId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TweenId&) const = default;
};

// What a tween acts on. From an Object it acts on that object and lives with it; from a Component
// it acts on the component's object and also ends when that component is destroyed, so callbacks
// that capture the component are never called on a dead one. Pass `*this` from a component.
struct TweenTarget {
  TweenTarget(Object& o) : object(&o) {}
  TweenTarget(Component& c);
  Object* object;
  Component* owner = nullptr;
};

class TweenService : public Service {
 public:
  explicit TweenService(Engine& engine);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // --- value tweens: each step's value goes to onUpdate; the last step delivers `to` exactly ---
  TweenId Value(TweenTarget target, float from, float to, const TweenParams& p, std::function<void(float)> onUpdate);
  TweenId Value(TweenTarget target, Vec2 from, Vec2 to, const TweenParams& p, std::function<void(Vec2)> onUpdate);
  TweenId Value(TweenTarget target, Vec3 from, Vec3 to, const TweenParams& p, std::function<void(Vec3)> onUpdate);
  TweenId Value(TweenTarget target, Color from, Color to, const TweenParams& p, std::function<void(Color)> onUpdate);

  // --- position (p.space: world or local; p.axes: the driven components) ---
  TweenId MoveTo(TweenTarget target, Vec3 position, const TweenParams& p = {});
  TweenId MoveFrom(TweenTarget target, Vec3 position, const TweenParams& p = {});

  // --- local scale ---
  TweenId ScaleTo(TweenTarget target, Vec3 scale, const TweenParams& p = {});
  TweenId ScaleFrom(TweenTarget target, Vec3 scale, const TweenParams& p = {});
  // Multiplies the start scale component-wise by `factor`.
  TweenId ScaleBy(TweenTarget target, Vec3 factor, const TweenParams& p = {});

  // --- rotation as Euler angles in degrees (p.space, p.axes) ---
  // To and From turn the shorter way round on each axis.
  TweenId RotateTo(TweenTarget target, Vec3 degrees, const TweenParams& p = {});
  TweenId RotateFrom(TweenTarget target, Vec3 degrees, const TweenParams& p = {});
  // Adds `degrees` to the start angles; 720 about y turns twice.
  TweenId RotateBy(TweenTarget target, Vec3 degrees, const TweenParams& p = {});

  // --- punches: start value + amount * punch curve over p.time, back to the start value at the end ---
  TweenId PunchPosition(TweenTarget target, Vec3 amount, const TweenParams& p = {});
  TweenId PunchScale(TweenTarget target, Vec3 amount, const TweenParams& p = {});
  TweenId PunchRotation(TweenTarget target, Vec3 degrees, const TweenParams& p = {});

  // --- queries and stopping (tweens waiting for their delay or paused count as running) ---
  bool IsTweening(const Object& o) const;
  bool IsTweening(const Object& o, TweenKind kind) const;
  bool IsRunning(TweenId id) const;
  std::size_t CountOn(const Object& o) const;
  std::size_t Count() const;  // every live tween
  // Stops every tween on `o`, the most recent first.
  void StopAll(const Object& o);
  void Stop(const Object& o, TweenKind kind);
  void Stop(TweenId id);
  void StopEverything();

  void Update() override;

 private:
  struct Tween;
  TweenId Add(TweenTarget target, TweenKind kind, const TweenParams& p, std::unique_ptr<TweenMotion> motion);
  static bool Alive(const Tween& t);
  static void Step(Tween& t, double dt);
  template <class F> void StopWhere(F pred);

  Engine& engine_;
  // In request order. Stopped tweens are only marked during an update and removed after it, so
  // callbacks may request and stop tweens freely.
  std::vector<std::unique_ptr<Tween>> tweens_;
  bool updating_ = false;
  std::uint64_t next_id_ = 1;
};

}  // namespace kr
