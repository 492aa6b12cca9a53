// Component: the unit of behaviour on an Object. The engine calls the hooks below at fixed points.
//
// Lifecycle contract (what a component can rely on):
//  - OnCreate: once, right after the component is added when its object is active in the hierarchy;
//    for an object that starts inactive, the first time it becomes active. During a scene load every
//    component of the new scene gets OnCreate before any of them gets OnActivate.
//  - OnActivate / OnDeactivate: each time the component becomes active / inactive, that is when
//    "object active in hierarchy and component enabled" turns true / false. A component added
//    disabled gets OnCreate (if its object is active) but no OnActivate until it is enabled.
//  - OnStart: once, at the beginning of the first frame in which the component is active, before
//    any of its OnFrame calls. A component that is never active never starts. One that overrides
//    none of OnStart, the frame hooks and OnApplicationPause counts as started (IsStarted) as soon
//    as it is active, since nothing runs at its start.
//  - OnFrame, OnPhysicsStep, OnLateFrame: only while active, and only if the class overrides them;
//    a component that does not override a hook costs nothing on that pass.
//  - OnTriggerEnter/Exit, OnCollision: told by the physics module after a step, to both sides.
//  - OnPointerDown/Up/Click: told by the interface module to the element under the pointer.
//  - OnDestroy: once, when the object or the component is destroyed (after OnDeactivate), and only
//    if OnCreate ran.
//
// Frame order (see Engine::Frame): input, OnStart, physics steps (OnPhysicsStep, simulate, trigger
// and contact events), OnFrame, timed routines, scheduled calls, tweens, OnLateFrame, deferred
// destroys and the scene switch, render.
//
// Ownership: an Object owns its components; a component never outlives its object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/registry_access.h"
#include "engine/core/routine.h"

namespace kr {

class Engine;
class Object;
class Logger;
class Collider;       // engine/physics
struct Collision;     // engine/physics
struct PointerEvent;  // engine/ui
struct ComponentType;
class SlotBinding;    // engine/core/instance_slot.h

enum HookBits : std::uint32_t {
  kHookFrame = 1u << 0,
  kHookPhysics = 1u << 1,
  kHookLate = 1u << 2,
  kHookStart = 1u << 3,  // OnStart
  kHookPause = 1u << 4,  // OnApplicationPause
};

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Object& GetObject() const { return *object_; }
  Engine& GetEngine() const;
  Logger& Log() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Object active in the hierarchy and component enabled.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }
  // The registered type of this component (null for unregistered types).
  const ComponentType* Type() const;

  // --- hooks ---
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollision(const Collision& collision) {}
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnPointerUp(const PointerEvent& e) {}
  virtual void OnPointerClick(const PointerEvent& e) {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false); told to every started, active
  // component after the services, see Engine::SetInBackground.
  virtual void OnApplicationPause(bool paused) {}

  // --- timed routines ---
  // Starts `r` on this component. Refused (empty handle, warning) when the object is inactive.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(const RoutineHandle& h);
  void StopAllRoutines();

  // --- scheduled calls (game time) ---
  template <class T>
  void Invoke(void (T::*method)(), double delaySeconds) {
    InvokeMethod(static_cast<void (Component::*)()>(method), delaySeconds);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelMethod(static_cast<void (Component::*)()>(method));
  }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingMethod(static_cast<void (Component::*)()>(method));
  }
  // By registered operation name (an operation without argument). Unknown names log an error.
  void Invoke(const std::string& opName, double delaySeconds);
  void CancelInvoke(const std::string& opName);
  bool IsInvoking(const std::string& opName) const;
  void CancelAllInvokes();
  bool IsInvokingAny() const;

  // Convenience lookups on the owning object.
  template <class T> T* GetComponent() const;

  // Internal: set by Object when the component is attached.
  std::uint32_t HookMask() const { return hooks_; }

 private:
  friend class Object;
  friend class Engine;
  // The lifecycle hooks as the engine calls them: with the type's instance slot (if it has one)
  // filled before and cleared after.
  void RunCreate();
  void RunActivate();
  void RunDeactivate();
  void RunStart();
  void RunDestroy();
  void InvokeMethod(void (Component::*m)(), double delay);
  void CancelMethod(void (Component::*m)());
  bool IsInvokingMethod(void (Component::*m)()) const;

  Object* object_ = nullptr;
  SlotBinding* slot_ = nullptr;  // the instance slot of this component's type, set on attach
  std::uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool active_ = false;          // last state told through OnActivate/OnDeactivate
  bool start_queued_ = false;
  bool destroyed_ = false;
  int list_slot_[3] = {-1, -1, -1};  // index in the engine's per-hook lists
  int routine_count_ = 0;
  int invoke_count_ = 0;
};

namespace detail {
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= kHookPhysics;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) m |= kHookLate;
  if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) m |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>) m |= kHookPause;
  return m;
}
}  // namespace detail

}  // namespace kr
