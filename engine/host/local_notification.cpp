/*
 * Converts notification timing and importance to their text names and back. Matching is exact and
 * case-sensitive, and an unknown name gives nullopt rather than a default.
 */
#include "engine/host/local_notification.h"

namespace kr {

const char* NotificationTimingName(NotificationTiming t) { return t == NotificationTiming::Exact ? "exact" : "inexact"; }

const char* NotificationImportanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::Min: return "min";
    case NotificationImportance::Low: return "low";
    case NotificationImportance::Default: return "default";
    case NotificationImportance::High: return "high";
    case NotificationImportance::Max: return "max";
  }
  // Reached only by a value outside the enum, such as one cast from a bad integer.
  return "?";
}

std::optional<NotificationTiming> ParseNotificationTiming(std::string_view name) {
  if (name == "exact") return NotificationTiming::Exact;
  if (name == "inexact") return NotificationTiming::Inexact;
  return std::nullopt;
}

// Compares against NotificationImportanceName, so both directions share one spelling. A new
// enumerator must be added to this list as well, or its name will not parse.
std::optional<NotificationImportance> ParseNotificationImportance(std::string_view name) {
  for (auto i : {NotificationImportance::Min, NotificationImportance::Low, NotificationImportance::Default,
                 NotificationImportance::High, NotificationImportance::Max})
    if (name == NotificationImportanceName(i)) return i;
  return std::nullopt;
}

}  // namespace kr
