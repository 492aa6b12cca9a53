/*
 * Turns the back key into a toggle for the exit prompt. OnFrame polls the key and leaves it alone,
 * closes the prompt through NoClick or opens it through OpenPopUp, with isNativeExtiOpened as the
 * shared state. YesClick hands the exit to the host.
 */
#include "game/engagement/exit_pop_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/input/input_service.h"
#include "engine/net/net.h"
#include "game/ui/effects/pop_in.h"
#include "game/engagement/prompt_values.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ExitPopHandler) {
  KR_FIELDS(ExitInNoNet, PopUp, YesBtn, NoBtn, isNativeExtiOpened);
  KR_OPS(YesClick, NoClick);
}

void ExitPopHandler::OnCreate() {
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
}

void ExitPopHandler::OnFrame() {
  auto* input = GetEngine().GetService<kr::InputService>();
  if (!input || !input->BackKeyDown()) return;
  auto* net = GetEngine().GetService<kr::Net>();
  const bool webPageShown = false, exitPageShown = false;
  const bool otherExit = (net && net->IsReachable()) || webPageShown || exitPageShown;
  // An open prompt is exempt, so the back key can still close it when the device has come online
  // in the meantime.
  if (otherExit && !isNativeExtiOpened && !CurrentPromptValues().ExitLink.empty()) return;
  if (isNativeExtiOpened) {
    NoClick();
    return;
  }
  OpenPopUp();
}

void ExitPopHandler::OpenPopUp() {
  if (ExitInNoNet) ExitInNoNet->SetActive(true);
  DropIn(GetEngine(), PopUp);
  GrowIn(GetEngine(), YesBtn, 0.5, 0.4);
  GrowIn(GetEngine(), NoBtn, 0.5, 0.5);
  isNativeExtiOpened = true;
}

void ExitPopHandler::NoClick() {
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
  isNativeExtiOpened = false;
}

void ExitPopHandler::YesClick() {
  auto* host = GetEngine().GetService<kr::Host>();
  if (!host) return;
  // The argument true lets Android's moveTaskToBack work even when the activity is not the root of
  // its task.
  host->CallActivity("moveTaskToBack", kr::Value(true));
  host->CallActivity("finish");
}

}  // namespace kickramp
