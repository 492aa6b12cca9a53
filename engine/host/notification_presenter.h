// NotificationPresenter: how a notification that falls due while the game runs reaches the
// player. The desktop one goes through libnotify (the desktop's notification service), which lives
// in the plugin "libnotify" (engine/host/libnotify) and is loaded when the first notification is
// shown.
#pragma once

#include <memory>
#include <string>

#include "engine/host/local_notification.h"

namespace kr {

class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // False with `error` when the notification could not be shown (no notification service).
  virtual bool Show(const ScheduledNotification& n, std::string& error) = 0;
};

// libnotify under `appName`. Min and low importance show at low urgency, the others at normal:
// the desktop keeps critical urgency for emergencies, which a reminder is not. A sound is asked for when the notification has one, and the large icon
// is used when it names an existing image file.
std::unique_ptr<NotificationPresenter> MakeDesktopNotificationPresenter(const std::string& appName);

}  // namespace kr
