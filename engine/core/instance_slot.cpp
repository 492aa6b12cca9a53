/*
 * Maps a component type to its slot, and lets the rule's moment bits decide when that slot takes
 * or drops a component.
 */
#include "engine/core/instance_slot.h"

#include <map>

namespace kr {

namespace {
// Filled by the slots' static initialisers before main(), read-only afterwards.
std::map<std::type_index, SlotBinding*>& Slots() {
  // Function-local, so the map exists before the first slot registers, whatever order statics
  // initialise in.
  static std::map<std::type_index, SlotBinding*> slots;
  return slots;
}
}  // namespace

SlotBinding::SlotBinding(std::type_index type, SlotRule rule) : rule_(rule) { Slots()[type] = this; }

SlotBinding* SlotBinding::For(std::type_index t) {
  auto& slots = Slots();
  auto it = slots.find(t);
  return it == slots.end() ? nullptr : it->second;
}

void SlotBinding::Before(Component& c, SlotMoment m) {
  if (rule_.fill & m) Hold(&c);
  else if ((rule_.fillIfEmpty & m) && !Held()) Hold(&c);
}

// Comparing the holder with &c keeps a newer instance in the slot when an older one goes away.
void SlotBinding::After(Component& c, SlotMoment m) {
  if (((rule_.clear & m) || m == kAtDestroy) && Held() == &c) Hold(nullptr);
}

}  // namespace kr
