// PageAnimHandler: plays the entrance or the exit of every TweenHandler of a page at once. The menu
// controllers switch pages by calling Call_TweenOut on the pages they leave and Call_TweenIn on the
// page they open.
//
// The handlers are collected once, when this component is created: those on its own object and on
// the objects below it that are active at that moment. Handlers destroyed since are skipped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class TweenHandler;

class PageAnimHandler : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  std::vector<kr::Ref<TweenHandler>> Tween_Objs;

  void OnCreate() override;
  void OnActivate() override { mb_FstTime = true; }

  void Call_TweenIn();   // Call_Anim on every collected handler
  void Call_TweenOut();  // Reverse_Anim on every collected handler

 private:
  // Set when the page first becomes active; kept for the scenes' vocabulary, read by nothing.
  [[maybe_unused]] bool mb_FstTime = false;
};

}  // namespace kickramp
