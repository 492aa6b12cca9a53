/*
 * Places the camera holder at the current checkpoint shortly after start and, when the launch flag
 * and the points allow it, flies a separate mover object along the course. OnStart schedules both
 * steps with Invoke, so they run after it has returned. MoveToNextPoint then keeps itself going:
 * each finished tween calls it again, and cameraPt carries the progress between calls. OnSkip
 * stops the mover's tweens and raises the event that lets play begin.
 */
#include "game/camera/initial_camera_movement.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/session/level_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"

namespace kickramp {

namespace {
constexpr double kPlaceDelaySeconds = 0.01;
constexpr double kFirstLegDelaySeconds = 0.1;
constexpr double kLegSeconds = 3.5;
constexpr int kLastNearLevel = 5;
constexpr float kNearFarClip = 300;   // metres, levels 1 to 5
constexpr float kLaterFarClip = 100;  // metres, later levels
}  // namespace

KR_REGISTER_COMPONENT(InitialCameraMovement) {
  KR_FIELD(obj_CameraIniitalPt).Required();
  KR_FIELDS(mEasytype, onSkipped, cameraPt, obj_levelPoints);
  KR_OPS(InstantiatePlayer, MoveToNextPoint, OnSkip);
}

float InitialCameraMovement::FarClipForLevel(int selectedLevel) {
  return selectedLevel > kLastNearLevel ? kLaterFarClip : kNearFarClip;
}

void InitialCameraMovement::OnStart() {
  Invoke(&InitialCameraMovement::InstantiatePlayer, kPlaceDelaySeconds);
  const int level = keys::SelectedLevel.Get(PlayerPrefs(GetEngine()));
  if (auto* cam = GetObject().GetComponentInChildren<kr::Camera>(true)) cam->SetFarClipPlane(FarClipForLevel(level));
  else Log().Warning("InitialCameraMovement on " + GetObject().Path() + ": no camera below it for the far clip");
  // The course's fly-through points, under the object the level controller also knows them by.
  if (!obj_levelPoints) obj_levelPoints = GetEngine().FindByName("LevelCameraPoints", true);
  kr::Object* points = obj_levelPoints.Get();
  if (points && StaticVariables::IsShowCameraInStart && points->ChildCount() > 0) {
    // The mover is put on child 0 directly, which is why the first tweened leg already heads for
    // child 1.
    if (kr::Object* pt = obj_CameraIniitalPt.Get()) pt->SetPosition(points->Child(0)->Position());
    Invoke(&InitialCameraMovement::MoveToNextPoint, kFirstLegDelaySeconds);
  }
  StaticVariables::IsShowCameraInStart = false;
}

void InitialCameraMovement::InstantiatePlayer() {
  LevelManager* lm = LevelManager::_instance.Get();
  if (!lm) return;
  // Local positions are copied, so the two objects coincide in the world only while their parents'
  // transforms agree.
  if (kr::Object* cp = lm->CurrentCheckPointObject()) GetObject().SetLocalPosition(cp->LocalPosition());
}

void InitialCameraMovement::MoveToNextPoint() {
  kr::Object* points = obj_levelPoints.Get();
  kr::Object* mover = obj_CameraIniitalPt.Get();
  if (!points || !mover) return;
  ++cameraPt;
  // The index is raised before this check, which ends the chain. With 4 points the legs go to
  // children 1, 2 and 3, taking 10.5 s, and the call after the last leg returns here with cameraPt
  // at 4; a single point gives no leg.
  if (cameraPt >= static_cast<int>(points->ChildCount())) return;
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // The leg moves the mover; its completion calls back into this component, so the tween ends with it.
  kr::TweenTarget leg(*mover);
  leg.owner = this;
  tw->MoveTo(leg, points->Child(static_cast<std::size_t>(cameraPt))->Position(),
             {.time = kLegSeconds, .ease = mEasytype, .onComplete = [this] { MoveToNextPoint(); }});
}

void InitialCameraMovement::OnSkip() {
  kr::Object* mover = obj_CameraIniitalPt.Get();
  if (auto* tw = GetEngine().GetService<kr::TweenService>(); tw && mover) tw->StopAll(*mover);
  // The last point is applied to this component's own object, not to the mover. The count is
  // checked first because an empty points object has no last child.
  if (kr::Object* points = obj_levelPoints.Get(); points && points->ChildCount() > 0)
    GetObject().SetPosition(points->Child(points->ChildCount() - 1)->Position());
  // Play begins through the in-game page flow the scene wires; without one the skip only moves the camera.
  onSkipped.Invoke(&Log());
}

}  // namespace kickramp
