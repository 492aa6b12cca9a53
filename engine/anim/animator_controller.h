// AnimatorController: the animations an Animator can start, read from a JSON content file
// (comments allowed):
//
//   {
//     "default": "Idle",                 // optional: started when the animator starts
//     "animations": [
//       { "trigger": "Death", "kind": "FallOver", "axis": [1, 0, 0], "angle": 90, "time": 0.6 },
//       { "trigger": "EntryCar", "kind": "WalkTo", "to": [0.8, 0, 1.2], "time": 2.5 },
//       { "trigger": "Open", "kind": "SwingOpen", "axis": [0, 1, 0], "angle": 75, "time": 1 },
//       { "trigger": "Idle", "kind": "Spin", "speed": 90 }
//     ]
//   }
//
// Keys of an animation: trigger, kind ("FallOver", "WalkTo", "SwingOpen", "Spin"), time, axis,
// angle, speed, to, relative, bob, stepRate, face, drop (see procedural_animation.h for their
// meaning and defaults). Reading is strict: an unknown key, a value of the wrong kind, a repeated
// trigger or a default that names no animation is an error naming the file, the animation and
// the key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/procedural_animation.h"

namespace kr {

struct AnimatorController {
  std::vector<ProceduralAnimation> animations;
  std::string defaultTrigger;  // empty: nothing plays until triggered

  const ProceduralAnimation* Find(std::string_view trigger) const;
};

// `sourceName` names the text in errors (the content path of its file).
bool ParseAnimatorController(std::string_view text, const std::string& sourceName, AnimatorController& out,
                             std::string& error);
bool LoadAnimatorController(const std::string& file, const std::string& sourceName, AnimatorController& out,
                            std::string& error);

}  // namespace kr
