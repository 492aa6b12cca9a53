// Internal to engine/host: the "notifications" table in the preference store's SQLite file. Its
// own connection and its own table; prepared statements only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/host/local_notification.h"

namespace kr {

class NotificationStore {
 public:
  NotificationStore();
  ~NotificationStore();
  NotificationStore(const NotificationStore&) = delete;
  NotificationStore& operator=(const NotificationStore&) = delete;

  // Opens `path`. Writable: creates the file and the table when absent (WAL, busy timeout).
  // Read-only: never creates anything. False with `error` naming the file.
  bool Open(const std::string& path, bool readOnly, std::string& error);
  bool IsOpen() const;
  const std::string& Path() const;

  // Every row that reads back whole. A row that does not is described in `problems` (file, row
  // id, field) and left in the table untouched. False with `error` when the table cannot be read.
  bool Load(std::vector<ScheduledNotification>& out, std::vector<std::string>& problems, std::string& error);
  // Inserts or replaces the row of the notification's id.
  bool Put(const ScheduledNotification& n, std::string& error);
  bool Remove(int id, std::string& error);
  bool RemoveAll(std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
