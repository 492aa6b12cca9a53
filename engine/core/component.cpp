/*
 * Connects a component to its object and engine. SetEnabled and the engine drive the Run methods,
 * which wrap each lifecycle hook with the type's instance slot when there is one. Routines and
 * scheduled calls are not kept here; those methods pass the component to the engine, reached
 * through object_, so they need an attached component.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/instance_slot.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kr {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }
Logger& Component::Log() const { return object_->GetEngine().Log(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy(); }

const ComponentType* Component::Type() const { return TypeRegistry::Global().TypeOf(*this); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // With the object inactive or the component unattached, only the flag changes and no hook runs.
  if (destroyed_ || !object_ || !object_->ActiveInHierarchy()) return;
  Engine& eng = GetEngine();
  if (e && !active_) {
    // active_ is set before the hook, so a SetEnabled(false) made inside OnActivate finds it true
    // and runs the deactivation.
    active_ = true;
    eng.OnComponentActivated(*this);
    RunActivate();
  } else if (!e && active_) {
    active_ = false;
    eng.OnComponentDeactivated(*this);
    RunDeactivate();
  }
}

void Component::RunCreate() {
  if (slot_) slot_->Before(*this, kAtCreate);
  OnCreate();
}

void Component::RunActivate() {
  if (slot_) slot_->Before(*this, kAtActivate);
  OnActivate();
}

void Component::RunDeactivate() {
  OnDeactivate();
  if (slot_) slot_->After(*this, kAtDeactivate);
}

void Component::RunStart() {
  if (slot_) slot_->Before(*this, kAtStart);
  OnStart();
}

void Component::RunDestroy() {
  // A component that was never created gets no OnDestroy, but its slot is still told.
  if (created_) OnDestroy();
  if (slot_) slot_->After(*this, kAtDestroy);
}

RoutineHandle Component::StartRoutine(Routine r) { return GetEngine().StartRoutine(*this, std::move(r)); }
void Component::StopRoutine(const RoutineHandle& h) { GetEngine().StopRoutine(h); }
void Component::StopAllRoutines() { GetEngine().StopRoutinesOf(*this); }

// A call is identified by method pointer with an empty name here, or by name with a null pointer
// below.
void Component::InvokeMethod(void (Component::*m)(), double delay) { GetEngine().InvokeMethod(*this, m, {}, delay); }
void Component::CancelMethod(void (Component::*m)()) { GetEngine().CancelInvoke(*this, m, {}); }
bool Component::IsInvokingMethod(void (Component::*m)()) const { return GetEngine().IsInvoking(*this, m, {}); }

void Component::Invoke(const std::string& name, double delay) { GetEngine().InvokeMethod(*this, nullptr, name, delay); }
void Component::CancelInvoke(const std::string& name) { GetEngine().CancelInvoke(*this, nullptr, name); }
bool Component::IsInvoking(const std::string& name) const { return GetEngine().IsInvoking(*this, nullptr, name); }
void Component::CancelAllInvokes() { GetEngine().CancelInvokesOf(*this); }
bool Component::IsInvokingAny() const { return invoke_count_ > 0; }

}  // namespace kr
