/*
 * Launches a staggered entrance for five lists of track pieces on each activation. Every launch
 * reads the piece's current pose as its home and records it in flights_, so that the next
 * activation can undo whatever is still running.
 */
#include "game/level/scenery_tracks_tweener.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

namespace {
constexpr float kFromRightMetres = 1000.0f;
}

KR_REGISTER_COMPONENT(Trackstweener) {
  KR_FIELDS(movefrom_obj, fromLeft_obj, scalefrom_obj, fromDown_obj, fromRight_obj);
}

void Trackstweener::OnActivate() {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // Must run before any home is read: a piece that belongs at y 3 but is caught at y 203 would
  // otherwise take 203 as its home.
  SettleUnfinished(*tw);
  const float v = static_cast<float>(val);
  // Null entries count too. With 4 entries here, the first piece from the left starts at 0.2 + 0.1
  // * 4 = 0.6 s.
  const int moveCount = static_cast<int>(movefrom_obj.size());
  for (int i = 0; i < moveCount; ++i)
    if (kr::Object* o = movefrom_obj[i].Get()) FlyIn(*tw, *o, {0, v, 0}, MoveFromDelay(i));
  for (int i = 0; i < static_cast<int>(fromLeft_obj.size()); ++i)
    if (kr::Object* o = fromLeft_obj[i].Get()) FlyIn(*tw, *o, {-v, 0, 0}, FromLeftDelay(moveCount, i));
  for (int i = 0; i < static_cast<int>(scalefrom_obj.size()); ++i)
    if (kr::Object* o = scalefrom_obj[i].Get()) PopIn(*tw, *o, ScaleFromDelay(i));
  for (int i = 0; i < static_cast<int>(fromDown_obj.size()); ++i) {
    kr::Object* o = fromDown_obj[i].Get();
    if (!o) continue;
    const kr::Vec3 p = o->LocalPosition();
    char where[96];
    std::snprintf(where, sizeof where, " (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    Log().Info(o->Name() + where);
    FlyIn(*tw, *o, {0, -v, 0}, FromDownDelay(i));
  }
  for (int i = 0; i < static_cast<int>(fromRight_obj.size()); ++i)
    if (kr::Object* o = fromRight_obj[i].Get()) FlyIn(*tw, *o, {kFromRightMetres, 0, 0}, FromRightDelay(i));
}

void Trackstweener::SettleUnfinished(kr::TweenService& tw) {
  for (const Flight& f : flights_) {
    kr::Object* o = f.object.Get();
    // A piece that has already landed is left alone, so a move made since then is not undone.
    if (!o || !tw.IsRunning(f.tween)) continue;
    tw.Stop(f.tween);
    // A flight does not say whether it moves or scales, so both halves of the pose are put back.
    o->SetLocalPosition(f.homePosition);
    o->SetLocalScale(f.homeScale);
  }
  // Finished flights go as well, which keeps the list from growing with each activation.
  flights_.clear();
}

void Trackstweener::FlyIn(kr::TweenService& tw, kr::Object& o, kr::Vec3 offset, double delay) {
  // Read before the tween starts, because the tween displaces the piece.
  const kr::Vec3 home = o.LocalPosition();
  const kr::Vec3 homeScale = o.LocalScale();
  const kr::TweenId id =
      tw.MoveFrom(o, home + offset, {.time = kFlyInSeconds, .delay = delay, .space = kr::TweenSpace::Local});
  flights_.push_back({&o, id, home, homeScale});
}

void Trackstweener::PopIn(kr::TweenService& tw, kr::Object& o, double delay) {
  const kr::Vec3 homeScale = o.LocalScale();
  const kr::TweenId id =
      tw.ScaleFrom(o, kr::Vec3::Zero(), {.time = kFlyInSeconds, .ease = kr::Ease::EaseOutBack, .delay = delay});
  flights_.push_back({&o, id, o.LocalPosition(), homeScale});
}

}  // namespace kickramp
