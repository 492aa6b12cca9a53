/*
 * Fires an event by looking up each wired operation by name at call time; a failing entry is
 * logged and the rest still run.
 */
#include "engine/core/event.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kr {

void EventList::Invoke(Logger* log, const Value& passed) const {
  // Copy first: a listener may rewire this list (a page replacing its buttons' handlers).
  std::vector<EventCall> calls_copy = calls;
  // Listeners added or removed by an entry below count only from the next Invoke.
  auto listeners_copy = listeners_;
  for (const EventCall& c : calls_copy) {
    Component* target = c.target.Get();
    if (!target) continue;
    const ComponentType* t = TypeRegistry::Global().TypeOf(*target);
    const OpInfo* op = t ? TypeRegistry::Global().FindOp(*t, c.op) : nullptr;
    if (!op) {
      if (log) log->Error("event: " + target->GetObject().Path() + " has no operation " + c.op);
      continue;
    }
    Value result;
    std::string err;
    // The call comes before the log test, so the operation runs even when log is null.
    if (!op->call(*target, c.arg.IsNull() ? passed : c.arg, result, err) && log)
      log->Error("event: " + target->GetObject().Path() + "." + c.op + ": " + err);
  }
  for (auto& f : listeners_copy) f();
}

}  // namespace kr
