// CharacterParent: removes a dead pedestrian's body. It sits disabled on the character's root
// (the object with the rigid body); enabling it (CharacterRagdoll::DestroyObject) makes it start,
// and starting destroys its object with everything below it.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class CharacterParent : public kr::Component {
 public:
  void OnStart() override;
};

}  // namespace kickramp
