// FinishCameraHandler: the finish camera. It sits on its own camera object (tagged "FinishCam",
// inactive until a TriggerForFinishCamera shows it) under a pivot placed at the finish body.
//
// - Becoming active: finds the player (tag "Player"), its pivot and its Camera, and runs the game
//   at half speed for 1 game second (2 real seconds); the time scale is 1 afterwards, whatever a
//   page set in between.
// - Each frame while active: turns towards the player at `mf_rotSpeed` per second (spherical
//   interpolation) and widens its view towards `mi_maxFOV` at `mf_zoomSpeed` per second.
// - PlayEffectAnimation: the decoration's effects, one every 0.5 game seconds, in list order; none
//   for FinishType::None. The vehicle starts it on its own component at the finish.
//
// The camera stays active for the rest of the scene. Callers reach it through Find and check it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/state/game_enums.h"

namespace kr {
class Camera;
class Engine;
class Object;
class ParticleSystem;
}  // namespace kr

namespace kickramp {

class FinishCameraHandler : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr double kSlowMotionScale = 0.5;
  static constexpr double kSlowMotionSeconds = 1.0;  // game seconds
  static constexpr double kEffectInterval = 0.5;     // game seconds before each effect

  float mf_rotSpeed = 1.0f;   // per second, factor of the turn towards the player
  float mf_zoomSpeed = 1.0f;  // per second, factor of the field-of-view change
  float mi_maxFOV = 80.0f;    // degrees
  FinishType enum_finishType = FinishType::None;
  std::vector<kr::Ref<kr::ParticleSystem>> mpart_arrayEffect;  // in playing order

  // The scene's finish camera: the one on the object tagged "FinishCam", active or not (it is
  // inactive until the switch). Null when the scene has none.
  static FinishCameraHandler* Find(const kr::Engine& engine);

  // A routine for the caller to start on its own component. It holds its own copy of the finish
  // type and weak references to the effects, so it outlives this camera safely; an effect destroyed
  // meanwhile is skipped.
  kr::Routine PlayEffectAnimation() const;
  void ZoomOutCamera();

  // True while the finish's slow motion has not yet been undone.
  bool IsSlowMotion() const { return slowMotion_; }

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  kr::Routine TimeScaleNormal(double seconds);
  void EndSlowMotion();

  kr::Ref<kr::Object> mt_player;
  kr::Ref<kr::Object> mt_pivot;
  kr::Ref<kr::Camera> cam_finish;
  bool slowMotion_ = false;
};

}  // namespace kickramp
