// Animator: plays the procedural animations of its controller file (AnimatorController) on its
// object's local transform when their triggers are set.
//
// - SetTrigger("Death") starts that animation in the animator's next frame update, from the pose
//   the object has then; a new trigger replaces the running animation where it stands.
// - Disabling the component freezes the object where it is; a trigger set meanwhile waits and
//   starts once the animator is enabled again. Re-enabling resumes a running animation.
// - The controller's default animation starts when the animator starts.
// - Time is game time: animations stall at time scale 0 and slow down in slow motion.
// - An unknown trigger is logged with the object and the controller file; a controller file that
//   does not read is logged once when the component is created, and the animator does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/value.h"

namespace kr {

class Animator : public Component {
 public:
  AssetRef controller;  // content path of the controller file

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);  // drops a trigger that has not started yet
  bool IsPlaying() const { return current_ != nullptr; }
  // The trigger of the running animation, empty when none runs.
  std::string Playing() const { return current_ ? current_->name : std::string(); }

  // For code that builds an animator without a file (tests, generated props).
  void SetController(AnimatorController c);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void Begin(const ProceduralAnimation& a);
  bool EnsureLoaded();

  AnimatorController ctl_;
  bool loaded_ = false;
  bool load_failed_ = false;  // reported once
  std::vector<std::string> pending_;
  const ProceduralAnimation* current_ = nullptr;
  Pose start_;
  float t_ = 0;
};

}  // namespace kr
