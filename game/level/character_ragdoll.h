// CharacterRagdoll: a pedestrian that dies when the player's vehicle hits it or when anything
// enters its trigger volume.
//
// Two ways to die, by what the scene sets:
//  - with `_ragdoll` (a template): the character is replaced by the ragdoll body at once;
//  - otherwise the character's root (`charParent`, a rigid body standing without gravity and
//    carrying a disabled CharacterParent) falls under gravity, the animator plays "Death", and the
//    body is removed 2 s later (DestroyObject enables the CharacterParent).
// Screams come from the scene objects named "boyScream" and "girlScream"; a scream that is already
// playing is not restarted. A hit by anything but the player only logs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace kr {
class Animator;
class AudioSource;
class Object;
}  // namespace kr

namespace kickramp {

class CharacterRagdoll : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  kr::AssetRef _ragdoll;              // optional template of the ragdoll body
  kr::Ref<kr::Animator> animatorObj;  // taken from the parents when the component starts
  kr::Ref<kr::Object> charParent;     // optional character root
  bool isMale = false;
  bool isFemale = false;

  void PlaySound();
  // Removes the body: enables the CharacterParent of `charParent`.
  void DestroyObject();

  bool Alive() const { return alive; }

  void OnStart() override;
  void OnCollision(const kr::Collision& collision) override;
  void OnTriggerEnter(kr::Collider& other) override;

 private:
  void SetParentGravity(bool on);
  void SpawnRagdoll();
  void FireDeath();

  kr::Ref<kr::AudioSource> maleAudio;
  kr::Ref<kr::AudioSource> femaleAudio;
  bool alive = true;
};

}  // namespace kickramp
