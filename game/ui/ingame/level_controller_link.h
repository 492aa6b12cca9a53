// LevelControllerLink: lets the page buttons of the interface template call the level controller
// (GameManager) of the live scene by operation name: {"op": "Call", "arg": "ResumeGame"}. The
// interface is a template of its own, instanced into every level scene, so its buttons cannot name
// the level controller's object; this link finds it when pressed.
//
// ResumeFromCheckpoint loads the current level again with the checkpoint reached kept, so the
// vehicle restarts there, for a scene's own controls; the resume offer page resumes through its
// SavePointPopUp.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace kickramp {

class LevelControllerLink : public kr::Component {
 public:
  // Runs the level controller's operation `op` (one without argument). No level controller, or an
  // operation it does not have, is logged and does nothing.
  void Call(std::string op);
  void ResumeFromCheckpoint();
};

}  // namespace kickramp
