// LocalNotification: one reminder the app asks the device to show later, with every parameter a
// phone's notification scheduler takes. The desktop shows title, message, icon, sound and
// importance; the rest is kept and listed so nothing the game asked for is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace kr {

enum class NotificationTiming { Exact, Inexact };
enum class NotificationImportance { Min, Low, Default, High, Max };

struct LocalNotification {
  int id = 0;                  // the app's choice; scheduling an id again replaces it
  double delaySeconds = 0;     // from the moment it is scheduled
  std::string title;
  std::string message;
  bool sound = true;
  bool vibrate = false;
  std::vector<int> vibrationPattern;  // milliseconds
  std::string ticker;                 // accessibility and status-bar text
  bool light = false;
  Color lightColor = Color::White();
  int lightOnMs = 0, lightOffMs = 0;
  std::string smallIcon = "message";  // resource name; "message" is the scheduler's own icon
  Color smallIconColor = Color::White();
  std::string largeIcon;              // app resource name, empty for none
  std::string data;                   // callback data, reported when the app is opened from it
  NotificationTiming timing = NotificationTiming::Inexact;
  NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
  LocalNotification notification;
  std::int64_t fireAt = 0;       // Unix seconds (UTC)
  std::int64_t scheduledAt = 0;  // Unix seconds (UTC)
};

// "exact"/"inexact" and "min", "low", "default", "high", "max": the names the store and listings use.
const char* NotificationTimingName(NotificationTiming t);
const char* NotificationImportanceName(NotificationImportance i);
std::optional<NotificationTiming> ParseNotificationTiming(std::string_view name);
std::optional<NotificationImportance> ParseNotificationImportance(std::string_view name);

}  // namespace kr
