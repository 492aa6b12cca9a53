/*
 * Runs tweens on scene objects. Each request builds a TweenMotion, which knows what to write, and
 * Add wraps it in a Tween, which holds the timing, and appends it to tweens_. Update walks that
 * list and hands each eligible tween to Step, which counts down the delay, calls Begin once and
 * then turns elapsed time into a phase for Apply. During the walk, stopping or finishing a tween
 * only sets its dead flag; the list is compacted afterwards, so callbacks can add and stop tweens
 * in the middle of it.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kr {

// The numbers repeat the enumerators' implicit values in tween_params.h; reordering the enum there
// means changing them here.
KR_REGISTER_ENUM(LoopMode, {{"None", 0}, {"Loop", 1}, {"PingPong", 2}});
KR_REGISTER_ENUM(TweenSpace, {{"World", 0}, {"Local", 1}});

// What a tween drives. OnRequest runs when the request is accepted (the *From requests place the
// object there); Begin runs once, when the delay has passed; Apply gets the raw phase `t` (0..1
// within the cycle, already reversed on a ping-pong return leg) and the eased value `e`.
struct TweenMotion {
  virtual ~TweenMotion() = default;
  virtual void OnRequest(Object& o) {}
  virtual void Begin(Object& o) {}
  virtual void Apply(Object& o, float t, float e) = 0;
};

namespace {

// Exact at the ends so that the last step lands on the requested value, not a rounding of it.
float Mix(float a, float b, float e) { return e == 0.0f ? a : (e == 1.0f ? b : a + (b - a) * e); }
Vec2 Mix(Vec2 a, Vec2 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e)}; }
Vec3 Mix(Vec3 a, Vec3 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)}; }
Color Mix(Color a, Color b, float e) { return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)}; }

// `value` on the driven axes, `base` on the others.
Vec3 Masked(Vec3 base, Vec3 value, Axes axes) {
  // With base {1, 2, 3}, value {9, 9, 9} and axes XZ the result is {9, 2, 9}.
  return {HasAxis(axes, Axes::X) ? value.x : base.x, HasAxis(axes, Axes::Y) ? value.y : base.y,
          HasAxis(axes, Axes::Z) ? value.z : base.z};
}

// The signed turn in (-180, 180] from angle a to angle b, degrees.
float ShortestTurn(float a, float b) {
  // fmod keeps the sign of b - a and stays within (-360, 360), so a single correction is enough.
  // From 350 to 10: -340 becomes 20; from 10 to 350: 340 becomes -20. Exactly -180 becomes 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// The result may leave the 0..360 range on purpose: from 350 to 10 the target is 370, so a plain
// Mix climbs through 360 instead of sweeping back through 180.
Vec3 ShortestTarget(Vec3 from, Vec3 to) {
  return {from.x + ShortestTurn(from.x, to.x), from.y + ShortestTurn(from.y, to.y), from.z + ShortestTurn(from.z, to.z)};
}

// The property a transform tween drives.
enum class Channel { Position, Scale, Rotation };

// Read and Write must use the same accessor pair for a channel and space, or a start value read in
// one space would be written back in another.
Vec3 Read(const Object& o, Channel c, TweenSpace s) {
  switch (c) {
    case Channel::Position: return s == TweenSpace::Local ? o.LocalPosition() : o.Position();
    case Channel::Scale: return o.LocalScale();
    default: return s == TweenSpace::Local ? o.LocalEulerAngles() : o.EulerAngles();
  }
}

void Write(Object& o, Channel c, TweenSpace s, Vec3 v) {
  switch (c) {
    case Channel::Position:
      if (s == TweenSpace::Local)
        o.SetLocalPosition(v);
      else
        o.SetPosition(v);
      return;
    case Channel::Scale: o.SetLocalScale(v); return;
    default:
      if (s == TweenSpace::Local)
        o.SetLocalEulerAngles(v);
      else
        o.SetEulerAngles(v);
  }
}

template <class T>
struct ValueMotion : TweenMotion {
  ValueMotion(T f, T t, std::function<void(T)> cb) : from(f), to(t), onUpdate(std::move(cb)) {}
  void Apply(Object&, float, float e) override {
    // Calling an empty std::function throws, so a value tween without a callback just runs its
    // time.
    if (onUpdate) onUpdate(Mix(from, to, e));
  }
  T from, to;
  std::function<void(T)> onUpdate;
};

// Move, scale and rotate tweens: from the start value to an end value derived from the request.
struct TransformMotion : TweenMotion {
  enum class Mode { To, From, By };
  TransformMotion(Channel c, Mode m, Vec3 v, const TweenParams& p) : channel(c), mode(m), value(v), space(p.space), axes(p.axes) {}

  void OnRequest(Object& o) override {
    // The old value must be saved before the write replaces it. MoveFrom y = 1000 on an object at
    // y = 0 stores 0 and places the object at 1000; Begin then tweens from 1000 to 0.
    if (mode != Mode::From) return;
    original = Read(o, channel, space);
    Write(o, channel, space, Masked(original, value, axes));
  }

  void Begin(Object& o) override {
    // Read again here, also for From, so whatever moved the object during the delay sets the point
    // of departure.
    start = Read(o, channel, space);
    Vec3 end;
    switch (mode) {
      case Mode::To: end = value; break;
      case Mode::From: end = original; break;
      // By multiplies scales and adds positions or angles: start scale {2, 2, 2} with factor {1.5,
      // 1, 1} ends at {3, 2, 2}.
      default: end = channel == Channel::Scale ? kr::Scale(start, value) : start + value;
    }
    // By is left out because the shortest turn would reduce a requested 720 degrees to 0.
    if (channel == Channel::Rotation && mode != Mode::By) end = ShortestTarget(start, end);
    // Undriven axes get target equal to start, which is what holds them still when a rotation is
    // written whole.
    target = Masked(start, end, axes);
  }

  void Apply(Object& o, float, float e) override {
    Vec3 v = Mix(start, target, e);
    // Position and scale leave the undriven axes to others; rotations are written whole.
    if (channel != Channel::Rotation && axes != Axes::All) v = Masked(Read(o, channel, space), v, axes);
    Write(o, channel, space, v);
  }

  Channel channel;
  Mode mode;
  Vec3 value;
  TweenSpace space;
  Axes axes;
  Vec3 original, start, target;
};

// Adds amount, weighted by the punch curve, to the value read at Begin. It uses the raw phase and
// ignores the eased one. Undriven axes are re-read each step for position and scale, but pinned to
// the start angles for rotation.
struct PunchMotion : TweenMotion {
  PunchMotion(Channel c, Vec3 a, const TweenParams& p) : channel(c), amount(a), space(p.space), axes(p.axes) {}
  void Begin(Object& o) override { start = Read(o, channel, space); }
  void Apply(Object& o, float t, float) override {
    Vec3 v = start + amount * EasePunch(t);
    if (channel != Channel::Rotation && axes != Axes::All) v = Masked(Read(o, channel, space), v, axes);
    else v = Masked(start, v, axes);
    Write(o, channel, space, v);
  }
  Channel channel;
  Vec3 amount;
  TweenSpace space;
  Axes axes;
  Vec3 start;
};

}  // namespace

TweenTarget::TweenTarget(Component& c) : object(&c.GetObject()), owner(&c) {}

// Held by unique_ptr so that its address survives growth of tweens_; Step keeps references into it
// while callbacks may be adding tweens.
struct TweenService::Tween {
  TweenId id;
  TweenKind kind = TweenKind::Value;
  Ref<Object> object;
  Ref<Component> owner;
  // Tells a tween whose component has died from one requested without a component; owner reads
  // null in both cases.
  bool owned = false;
  TweenParams params;
  std::unique_ptr<TweenMotion> motion;
  long long requestFrame = 0;
  double delayLeft = 0;
  double elapsed = 0;  // seconds into the current cycle
  bool begun = false;
  // Direction of the current leg; only PingPong flips it.
  bool forward = true;
  bool dead = false;
};

TweenService::TweenService(Engine& engine) : engine_(engine) {}
TweenService::~TweenService() = default;

TweenId TweenService::Add(TweenTarget target, TweenKind kind, const TweenParams& p, std::unique_ptr<TweenMotion> motion) {
  Object& o = *target.object;
  // Ancestors are checked too, by the same test Alive uses. A refusal comes before OnRequest, so a
  // refused From request does not move the object.
  for (const Object* a = &o; a; a = a->Parent())
    if (a->IsDestroyed()) {
      engine_.Log().Warning("tween: refused on " + o.Path() + ": the object is being destroyed");
      return {};
    }
  auto t = std::make_unique<Tween>();
  // Ids count up from 1, which leaves 0 to mean refused.
  t->id = TweenId{next_id_++};
  t->kind = kind;
  t->object = &o;
  t->owner = target.owner;
  t->owned = target.owner != nullptr;
  t->params = p;
  t->delayLeft = p.delay;
  t->requestFrame = engine_.GetTime().frameCount;
  t->motion = std::move(motion);
  t->motion->OnRequest(o);
  // Copied out first, because push_back takes ownership and leaves t null.
  TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

// Nothing is written to the target object here, but it still decides how long the tween lives and
// when it pauses.
TweenId TweenService::Value(TweenTarget target, float from, float to, const TweenParams& p, std::function<void(float)> onUpdate) {
  return Add(target, TweenKind::Value, p, std::make_unique<ValueMotion<float>>(from, to, std::move(onUpdate)));
}
TweenId TweenService::Value(TweenTarget target, Vec2 from, Vec2 to, const TweenParams& p, std::function<void(Vec2)> onUpdate) {
  return Add(target, TweenKind::Value, p, std::make_unique<ValueMotion<Vec2>>(from, to, std::move(onUpdate)));
}
TweenId TweenService::Value(TweenTarget target, Vec3 from, Vec3 to, const TweenParams& p, std::function<void(Vec3)> onUpdate) {
  return Add(target, TweenKind::Value, p, std::make_unique<ValueMotion<Vec3>>(from, to, std::move(onUpdate)));
}
TweenId TweenService::Value(TweenTarget target, Color from, Color to, const TweenParams& p, std::function<void(Color)> onUpdate) {
  return Add(target, TweenKind::Value, p, std::make_unique<ValueMotion<Color>>(from, to, std::move(onUpdate)));
}

using Mode = TransformMotion::Mode;

TweenId TweenService::MoveTo(TweenTarget target, Vec3 position, const TweenParams& p) {
  return Add(target, TweenKind::Move, p, std::make_unique<TransformMotion>(Channel::Position, Mode::To, position, p));
}
TweenId TweenService::MoveFrom(TweenTarget target, Vec3 position, const TweenParams& p) {
  return Add(target, TweenKind::Move, p, std::make_unique<TransformMotion>(Channel::Position, Mode::From, position, p));
}
TweenId TweenService::ScaleTo(TweenTarget target, Vec3 scale, const TweenParams& p) {
  return Add(target, TweenKind::Scale, p, std::make_unique<TransformMotion>(Channel::Scale, Mode::To, scale, p));
}
TweenId TweenService::ScaleFrom(TweenTarget target, Vec3 scale, const TweenParams& p) {
  return Add(target, TweenKind::Scale, p, std::make_unique<TransformMotion>(Channel::Scale, Mode::From, scale, p));
}
TweenId TweenService::ScaleBy(TweenTarget target, Vec3 factor, const TweenParams& p) {
  return Add(target, TweenKind::Scale, p, std::make_unique<TransformMotion>(Channel::Scale, Mode::By, factor, p));
}
TweenId TweenService::RotateTo(TweenTarget target, Vec3 degrees, const TweenParams& p) {
  return Add(target, TweenKind::Rotate, p, std::make_unique<TransformMotion>(Channel::Rotation, Mode::To, degrees, p));
}
TweenId TweenService::RotateFrom(TweenTarget target, Vec3 degrees, const TweenParams& p) {
  return Add(target, TweenKind::Rotate, p, std::make_unique<TransformMotion>(Channel::Rotation, Mode::From, degrees, p));
}
TweenId TweenService::RotateBy(TweenTarget target, Vec3 degrees, const TweenParams& p) {
  return Add(target, TweenKind::Rotate, p, std::make_unique<TransformMotion>(Channel::Rotation, Mode::By, degrees, p));
}
TweenId TweenService::PunchPosition(TweenTarget target, Vec3 amount, const TweenParams& p) {
  return Add(target, TweenKind::PunchPosition, p, std::make_unique<PunchMotion>(Channel::Position, amount, p));
}
TweenId TweenService::PunchScale(TweenTarget target, Vec3 amount, const TweenParams& p) {
  return Add(target, TweenKind::PunchScale, p, std::make_unique<PunchMotion>(Channel::Scale, amount, p));
}
TweenId TweenService::PunchRotation(TweenTarget target, Vec3 degrees, const TweenParams& p) {
  return Add(target, TweenKind::PunchRotation, p, std::make_unique<PunchMotion>(Channel::Rotation, degrees, p));
}

// --------------------------------------------------------------- queries and stopping

bool TweenService::IsTweening(const Object& o) const { return CountOn(o) > 0; }

bool TweenService::IsTweening(const Object& o, TweenKind kind) const {
  for (const auto& t : tweens_)
    if (!t->dead && t->kind == kind && t->object.Get() == &o) return true;
  return false;
}

bool TweenService::IsRunning(TweenId id) const {
  // Ids are unique, so the first match settles it; a finished and removed id, or a refused one,
  // finds nothing and gives false.
  for (const auto& t : tweens_)
    if (t->id == id) return !t->dead && Alive(*t);
  return false;
}

std::size_t TweenService::CountOn(const Object& o) const {
  std::size_t n = 0;
  for (const auto& t : tweens_)
    if (!t->dead && t->object.Get() == &o) ++n;
  return n;
}

std::size_t TweenService::Count() const {
  std::size_t n = 0;
  for (const auto& t : tweens_)
    if (!t->dead && Alive(*t)) ++n;
  return n;
}

template <class F>
void TweenService::StopWhere(F pred) {
  // Tweens already dead are not passed to pred. Removal keeps the others in request order, which
  // Update relies on.
  for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
    if (!(*it)->dead && pred(**it)) (*it)->dead = true;
  // During an update the loop still indexes the list; it compacts when it is done.
  if (!updating_) std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

void TweenService::StopAll(const Object& o) {
  StopWhere([&](const Tween& t) { return t.object.Get() == &o; });
}
void TweenService::Stop(const Object& o, TweenKind kind) {
  StopWhere([&](const Tween& t) { return t.kind == kind && t.object.Get() == &o; });
}
void TweenService::Stop(TweenId id) {
  StopWhere([&](const Tween& t) { return t.id == id; });
}
void TweenService::StopEverything() {
  StopWhere([](const Tween&) { return true; });
}

// --------------------------------------------------------------- frame

bool TweenService::Alive(const Tween& t) {
  const Object* o = t.object.Get();
  if (!o) return false;
  for (const Object* a = o; a; a = a->Parent())
    if (a->IsDestroyed()) return false;
  // An owned tween also needs its component to exist still.
  return !t.owned || t.owner.Get() != nullptr;
}

void TweenService::Step(Tween& t, double dt) {
  // The caller must have checked Alive just before, since the Ref is dereferenced without a test.
  Object& o = *t.object.Get();
  const TweenParams& p = t.params;
  if (!t.begun) {
    // With a delay of 0.06 and steps of 0.05, the first leaves 0.01 and returns; the second
    // reaches -0.04, so the tween begins with 0.04 s already elapsed.
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    dt = -t.delayLeft;  // the part of this frame after the delay ended
    t.begun = true;
    t.motion->Begin(o);
  } else if (dt <= 0 && p.time > 0) {
    return;  // no time passed (time scale 0): nothing changes
  }

  auto apply = [&](double phase) {
    // The phase is reversed before easing, so a return leg retraces the outward values: a quarter
    // of the way back evaluates the ease at 0.75.
    float ph = static_cast<float>(t.forward ? phase : 1.0 - phase);
    t.motion->Apply(o, ph, Evaluate(p.ease, ph));
  };

  t.elapsed += dt;
  if (p.time > 0 && t.elapsed < p.time) return apply(t.elapsed / p.time);

  // A duration of zero or less finishes here whatever the loop mode, which also keeps the
  // divisions below away from zero.
  if (p.loop == LoopMode::None || p.time <= 0) {
    apply(1.0);
    // Apply may have run a user callback that stopped this tween or destroyed its object;
    // onComplete must not follow then.
    if (t.dead || !Alive(t)) return void(t.dead = true);
    // Marked before the callback, so that onComplete no longer finds this tween in the queries and
    // can request a successor.
    t.dead = true;
    if (p.onComplete) p.onComplete();
    return;
  }

  // A long frame may span several cycles. With time 0.5 and elapsed 1.3, two cycles are removed
  // and 0.3 remains, giving phase 0.6. Two ping-pong legs cancel out, so only an odd count flips
  // the direction; onComplete still runs once.
  double cycles = std::floor(t.elapsed / p.time);
  t.elapsed -= cycles * p.time;
  if (p.loop == LoopMode::PingPong && std::fmod(cycles, 2.0) == 1.0) t.forward = !t.forward;
  apply(t.elapsed / p.time);
  if (t.dead || !Alive(t)) return void(t.dead = true);
  if (p.onComplete) p.onComplete();
}

void TweenService::Update() {
  if (tweens_.empty()) return;
  const Time& time = engine_.GetTime();
  updating_ = true;
  // Tweens requested by callbacks during this pass are appended past `n` and wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Refers to the Tween itself, not the vector slot, so it stays valid when a callback's request
    // reallocates the list.
    Tween& t = *tweens_[i];
    // A callback earlier in this pass may have stopped it.
    if (t.dead) continue;
    if (!Alive(t)) {
      t.dead = true;
      continue;
    }
    // Skipping Step leaves both the delay and the elapsed time untouched, which is how an inactive
    // object pauses its tweens.
    if (t.requestFrame >= time.frameCount || !t.object.Get()->ActiveInHierarchy()) continue;
    Step(t, t.params.realTime ? time.unscaledDeltaTime : time.deltaTime);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

}  // namespace kr
