/*
 * Plays out a pedestrian's death, reached by a collision with the object tagged "Player" or by a
 * trigger entry. Both ways test `_ragdoll` first: a template replaces the character, otherwise the
 * root gets gravity and the animator its "Death" trigger. OnStart prepares this by finding the
 * scream sources and the animator and by switching the root's gravity off.
 */
#include "game/level/character_ragdoll.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "game/level/character_parent.h"

namespace kickramp {

namespace {
constexpr double kBodyRemovalSeconds = 2.0;

// Null when the scene has no such object or it carries no audio source; Scream then only logs.
kr::AudioSource* ScreamSource(kr::Engine& e, const char* name) {
  kr::Object* o = e.FindByName(name, true);
  return o ? o->GetComponent<kr::AudioSource>() : nullptr;
}

void Scream(kr::AudioSource* src, kr::Logger& log, const char* line) {
  // Characters find their source by the same name, so several hit together share one scream.
  if (src && !src->IsPlaying()) src->Play();
  log.Info(line);
}
}  // namespace

KR_REGISTER_COMPONENT(CharacterRagdoll) {
  KR_FIELDS(_ragdoll, animatorObj);
  KR_FIELD(charParent).Required();
  KR_FIELDS(isMale, isFemale, alive, femaleAudio, maleAudio);
  KR_OPS(PlaySound, DestroyObject);
}

void CharacterRagdoll::OnStart() {
  maleAudio = ScreamSource(GetEngine(), "boyScream");
  femaleAudio = ScreamSource(GetEngine(), "girlScream");
  Log().Info(GetObject().Name());
  animatorObj = GetObject().GetComponentInParent<kr::Animator>(true);
  SetParentGravity(false);
}

void CharacterRagdoll::OnCollision(const kr::Collision& collision) {
  // A character already replaced this step (a hit and a trigger together) dies once.
  if (!collision.other || GetObject().IsDestroyed()) return;
  Log().Info(collision.other->Name());
  if (collision.other->Tag() != "Player") return;
  if (!_ragdoll.Empty()) {
    SpawnRagdoll();
  } else if (charParent) {
    SetParentGravity(true);
    FireDeath();
  } else {
    // With neither a template nor a root nothing has died, so no scream follows.
    return;
  }
  PlaySound();
}

void CharacterRagdoll::OnTriggerEnter(kr::Collider& other) {
  if (GetObject().IsDestroyed()) return;
  Log().Info("other object name " + other.Name());
  if (!_ragdoll.Empty()) {
    PlaySound();
    if (auto* box = GetComponent<kr::BoxCollider>()) box->SetTrigger(false);
    SpawnRagdoll();
    return;
  }
  Log().Info("die1");
  // Further colliders of the same vehicle may enter after the first; they stop here, so the fall,
  // the animation and the removal are started once.
  if (!alive) return;
  alive = false;
  // As a trigger the capsule no longer blocks what runs into it, so the dying body is no obstacle.
  if (auto* capsule = GetComponent<kr::CapsuleCollider>()) capsule->SetTrigger(true);
  SetParentGravity(true);
  FireDeath();
  Log().Info("die2");
  // The delay leaves time for the death animation before the body goes.
  Invoke(&CharacterRagdoll::DestroyObject, kBodyRemovalSeconds);
  PlaySound();
}

void CharacterRagdoll::PlaySound() {
  // The two flags are tested separately: with both set both screams play, with neither the death
  // is silent.
  if (isMale) Scream(maleAudio.Get(), Log(), "male snd");
  if (isFemale) Scream(femaleAudio.Get(), Log(), "female snd");
}

void CharacterRagdoll::DestroyObject() {
  kr::Object* root = charParent.Get();
  if (!root) return;
  if (auto* remover = root->GetComponent<CharacterParent>()) remover->SetEnabled(true);
}

void CharacterRagdoll::SetParentGravity(bool on) {
  kr::Object* root = charParent.Get();
  if (!root) return;
  if (auto* body = root->GetComponent<kr::RigidBody>()) body->SetUseGravity(on);
}

void CharacterRagdoll::SpawnRagdoll() {
  kr::Object& self = GetObject();
  // The ragdoll takes the character's place and facing, so it is created before the character is
  // destroyed.
  GetEngine().Instantiate(_ragdoll.path, self.Position(), self.Rotation());
  GetEngine().Destroy(&self);
}

void CharacterRagdoll::FireDeath() {
  if (kr::Animator* a = animatorObj.Get()) a->SetTrigger("Death");
}

}  // namespace kickramp
