// EventList: the click listeners of a button (and any other designer-wired callback). Scene files
// wire entries to a registered operation of a component with an optional argument; code adds
// plain listeners. Invoking calls scene entries first, in file order, then code listeners.
//
// An event may pass a value when it fires (the air time so far, a delay): its field is registered
// with `.Passes(ArgKind)`, and a scene entry wired without an argument of its own receives the
// fired value; an entry with its own argument keeps it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace kr {

class Component;
class Logger;

struct EventCall {
  Ref<Component> target;  // the component whose operation runs
  std::string op;         // registered operation name
  Value arg;              // its argument (null for operations without one)
};

class EventList {
 public:
  std::vector<EventCall> calls;
  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Calls every entry; a target destroyed since wiring is skipped. `log` receives errors of
  // operations that fail (unknown name, bad argument).
  void Invoke(Logger* log) const { Invoke(log, Value{}); }
  // Fires with `passed`, the value given to entries wired without an argument.
  void Invoke(Logger* log, const Value& passed) const;
  std::size_t ListenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace kr
