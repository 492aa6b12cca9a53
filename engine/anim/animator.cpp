/*
 * Moves an object's local transform through procedural animations chosen by trigger. SetTrigger
 * only queues a name; OnFrame picks it up, records the starting pose and from then on evaluates
 * the animation from that pose and the elapsed time.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kr {

// An empty controller path is not remembered as a failure, so a path set later can still load. A
// file that fails is not tried again.
bool Animator::EnsureLoaded() {
  if (loaded_) return true;
  if (load_failed_ || controller.Empty()) return false;
  std::string error;
  AnimatorController c;
  std::string text;
  if (!GetEngine().Content().Read(controller.path, text, error) ||
      !ParseAnimatorController(text, controller.path, c, error)) {
    Log().Error("Animator on " + GetObject().Path() + ": " + error);
    load_failed_ = true;
    return false;
  }
  SetController(std::move(c));
  return true;
}

void Animator::OnCreate() { EnsureLoaded(); }

void Animator::SetController(AnimatorController c) {
  ctl_ = std::move(c);
  loaded_ = true;
  // `current_` points into `ctl_`, whose animations have just been replaced.
  current_ = nullptr;
}

void Animator::OnStart() {
  // A trigger set before the start takes precedence over the default.
  if (!ctl_.defaultTrigger.empty() && !current_ && pending_.empty()) pending_.push_back(ctl_.defaultTrigger);
}

void Animator::SetTrigger(const std::string& trigger) {
  if (!EnsureLoaded()) return;  // a broken controller file is reported once
  if (!ctl_.Find(trigger)) {
    Log().Warning("Animator on " + GetObject().Path() + ": " + (controller.Empty() ? std::string("its controller") : controller.path) +
                  " has no animation \"" + trigger + "\"");
    return;
  }
  pending_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(pending_, trigger); }

void Animator::Begin(const ProceduralAnimation& a) {
  current_ = &a;
  start_ = {GetObject().LocalPosition(), GetObject().LocalRotation()};
  t_ = 0;
}

void Animator::OnFrame() {
  if (!pending_.empty()) {
    // Triggers set within one frame: the last one wins, as it would replace the others at once.
    if (const ProceduralAnimation* a = ctl_.Find(pending_.back())) Begin(*a);
    pending_.clear();
  } else if (current_) {
    // Skipped in the frame that begins an animation, so its first pose is at time 0: with frames
    // of 0.02 s, t runs 0, 0.02, 0.04.
    t_ += static_cast<float>(GetEngine().GetTime().deltaTime);
  }
  if (!current_) return;
  bool finished = false;
  Pose p = EvaluateAnimation(*current_, start_, t_, finished);
  Object& o = GetObject();
  o.SetLocalPosition(p.position);
  o.SetLocalRotation(p.rotation);
  // Cleared after the pose is applied, so the object keeps the final pose.
  if (finished) current_ = nullptr;
}

KR_REGISTER_COMPONENT(Animator) {
  KR_FIELD(controller);
  KR_OP(SetTrigger);
  KR_OP(ResetTrigger);
  KR_OP(IsPlaying);
}

}  // namespace kr
