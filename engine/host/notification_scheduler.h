// NotificationScheduler: the local notification scheduler. Keeps what the game scheduled in the
// preference store's SQLite file (its own table, its own connection), so the schedule survives
// restarts, and reports the notification the app was opened from.
//
// On the desktop a notification that falls due while the game runs is shown through the
// presenter (libnotify) and then leaves the schedule, as a phone's would. Notifications that fell
// due while the game was not running are dropped at start, with an information line; nothing
// could have shown them. Without a presenter (headless runs) due notifications are logged and
// recorded in Shown() only.
//
// Times come from the engine's Clock, so scripts that move the clock make reminders fall due.
// A schedule that cannot be written (no file, read-only folder) is kept in memory for the run and
// the failure logged as an error naming the file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/host/local_notification.h"
#include "engine/host/notification_presenter.h"

namespace kr {

class Clock;
class Logger;
class NotificationStore;

class NotificationScheduler : public Service {
 public:
  // `clock` and `log` must outlive the scheduler.
  NotificationScheduler(const std::string& databasePath, const Clock& clock, Logger& log,
                        std::unique_ptr<NotificationPresenter> presenter = nullptr);
  ~NotificationScheduler() override;

  // The callback data of the notification the app was opened from, or nothing.
  const std::optional<std::string>& OpenedFrom() const { return opened_from_; }
  // The command line (--opened-from-notification) and scripts.
  void SetOpenedFrom(std::optional<std::string> data) { opened_from_ = std::move(data); }

  // Schedules `n` to fall due n.delaySeconds from now, replacing a notification of the same id.
  // False when it could not be stored (it is still scheduled for this run).
  bool Schedule(const LocalNotification& n);
  bool Cancel(int id);
  void CancelAll();
  // What is scheduled, soonest first.
  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
  // Notifications that fell due during this run, in order.
  const std::vector<ScheduledNotification>& Shown() const { return shown_; }
  bool IsPersistent() const;

  // Shows every notification due by the clock.
  void CheckDue();
  void BeginFrame() override;

 private:
  void Persist(bool ok, const std::string& error);

  const Clock& clock_;
  Logger& log_;
  std::unique_ptr<NotificationPresenter> presenter_;
  std::unique_ptr<NotificationStore> store_;
  std::vector<ScheduledNotification> scheduled_;  // sorted by fireAt, then id
  std::vector<ScheduledNotification> shown_;
  std::optional<std::string> opened_from_;
};

// The preference store's file in the data folder, which the schedule shares.
std::string NotificationDatabasePath(const std::string& dataDir);

// `kickramp --list-notifications`: writes the schedule kept in `databasePath` to `out`, one line
// per notification (id, due time in UTC, callback data, title, message), soonest first. A missing
// file or table is an empty schedule. Returns 0, or 1 with the reason on `err` when the file
// cannot be read.
int ListNotifications(const std::string& databasePath, std::ostream& out, std::ostream& err);

}  // namespace kr
