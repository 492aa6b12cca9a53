// InstanceSlot<T>: "the instance" of a scene-wide component, a static of its class that the
// engine fills and clears from the component's own lifecycle, so no component writes it by hand.
// Callers read it as the Ref it is (`GameManager::_instance.Get()`) and check it before use.
//
// The rule says at which lifecycle points (component.h) the slot takes the component: `fill`
// takes it always, `fillIfEmpty` only while no live component holds the slot (the first one is
// kept). Filling happens before the component's own hook runs, so the hook already finds itself
// in the slot. `clear` lets the slot go at those points after the hook, if it still holds this
// component; a destroyed component always leaves its slot empty.
//
// Declare it with KR_INSTANCE_SLOT (engine/script/script_statics.h), which also makes it a
// static scripts read and a launch empties:
//
//   KR_INSTANCE_SLOT(GameManager, _instance, {.fill = kr::kAtStart});
#pragma once

#include <cstdint>
#include <typeindex>

#include "engine/core/ref.h"

namespace kr {

class Component;

enum SlotMoment : std::uint8_t {
  kAtCreate = 1u << 0,
  kAtStart = 1u << 1,
  kAtActivate = 1u << 2,
  kAtDeactivate = 1u << 3,
  kAtDestroy = 1u << 4,
};

struct SlotRule {
  std::uint8_t fill = 0;
  std::uint8_t fillIfEmpty = 0;
  std::uint8_t clear = 0;
};

// The untyped side the engine drives. One per slotted component type, registered by type when the
// slot (a static) is initialised, before main().
class SlotBinding {
 public:
  SlotBinding(const SlotBinding&) = delete;
  SlotBinding& operator=(const SlotBinding&) = delete;

  // The slot of components of exactly type `t`, or null.
  static SlotBinding* For(std::type_index t);

  // Called by the engine right before the hook of moment `m` (create, start, activate) and right
  // after it (deactivate, destroy).
  void Before(Component& c, SlotMoment m);
  void After(Component& c, SlotMoment m);

  const SlotRule& Rule() const { return rule_; }

 protected:
  SlotBinding(std::type_index type, SlotRule rule);
  ~SlotBinding() = default;
  virtual Component* Held() const = 0;
  virtual void Hold(Component* c) = 0;

 private:
  SlotRule rule_;
};

template <class T>
class InstanceSlot final : public Ref<T>, public SlotBinding {
 public:
  explicit InstanceSlot(SlotRule rule) : SlotBinding(typeid(T), rule) {}
  // Tests and the odd lookup fallback set it directly; the lifecycle does the rest.
  InstanceSlot& operator=(T* p) {
    Ref<T>::operator=(Ref<T>(p));
    return *this;
  }
  InstanceSlot& operator=(std::nullptr_t) {
    Ref<T>::Reset();
    return *this;
  }

 private:
  Component* Held() const override { return Ref<T>::Get(); }
  void Hold(Component* c) override { Ref<T>::operator=(Ref<T>(static_cast<T*>(c))); }
};

}  // namespace kr
