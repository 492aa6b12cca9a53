/*
 * Keeps the pending notifications in a sorted list in memory and mirrors each change to the SQLite
 * store. The constructor loads the stored schedule and drops what is already due; Schedule and
 * Cancel then edit the list, and BeginFrame hands due entries to CheckDue, which presents them and
 * moves them to shown_. The list in memory is what the run goes by: a failed write is logged, and
 * the entry still fires. ListNotifications works apart from this, reading the store straight from
 * its file.
 */
#include "engine/host/notification_scheduler.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/host/notification_store.h"

namespace kr {

namespace {

// The id breaks ties, so notifications due in the same second have a fixed order.
bool Sooner(const ScheduledNotification& a, const ScheduledNotification& b) {
  return a.fireAt != b.fireAt ? a.fireAt < b.fireAt : a.notification.id < b.notification.id;
}

std::string Utc(std::int64_t t) {
  std::time_t tt = std::time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string Describe(const ScheduledNotification& s) {
  return "notification " + std::to_string(s.notification.id) + " (" + s.notification.data + ") \"" +
         s.notification.title + "\"";
}

}  // namespace

std::string NotificationDatabasePath(const std::string& dataDir) { return dataDir + "/prefs.sqlite"; }

NotificationScheduler::NotificationScheduler(const std::string& databasePath, const Clock& clock, Logger& log,
                                             std::unique_ptr<NotificationPresenter> presenter)
    : clock_(clock), log_(log), presenter_(std::move(presenter)), store_(std::make_unique<NotificationStore>()) {
  std::string error;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(databasePath).parent_path();
  // The error is ignored on purpose: if the folder cannot be made, opening the database below
  // fails and reports it.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (!store_->Open(databasePath, false, error)) {
    log_.Error("notifications: " + error + "; the schedule is kept in memory for this run");
    return;
  }
  std::vector<std::string> problems;
  if (!store_->Load(scheduled_, problems, error)) log_.Error("notifications: " + error);
  for (auto& p : problems) log_.Error("notifications: " + p);

  const std::int64_t now = clock_.Now();
  // Relies on Load having filled scheduled_ soonest first, since everything before the first
  // future entry is dropped. An entry due exactly now counts as past, the same boundary CheckDue
  // uses.
  auto firstLive = std::find_if(scheduled_.begin(), scheduled_.end(), [&](auto& s) { return s.fireAt > now; });
  for (auto it = scheduled_.begin(); it != firstLive; ++it) {
    log_.Info("notifications: " + Describe(*it) + " fell due at " + Utc(it->fireAt) +
              " UTC while the game was not running; dropped");
    if (!store_->Remove(it->notification.id, error)) log_.Error("notifications: " + error);
  }
  scheduled_.erase(scheduled_.begin(), firstLive);
}

NotificationScheduler::~NotificationScheduler() = default;

bool NotificationScheduler::IsPersistent() const { return store_->IsOpen(); }

// Only reports a failed write; the list in memory is neither changed nor rolled back.
void NotificationScheduler::Persist(bool ok, const std::string& error) {
  if (!ok && store_->IsOpen()) log_.Error("notifications: " + error + "; kept in memory for this run");
}

bool NotificationScheduler::Schedule(const LocalNotification& n) {
  ScheduledNotification s;
  s.notification = n;
  s.scheduledAt = clock_.Now();
  // Negative, NaN and infinite delays become 0, which makes the notification due at once. Others
  // round to whole seconds, halves upwards: 2.5 s scheduled at 1000 gives fireAt 1003.
  const double delay = std::isfinite(n.delaySeconds) ? std::max(0.0, n.delaySeconds) : 0.0;
  s.fireAt = s.scheduledAt + std::int64_t(std::llround(delay));
  // The old entry goes first, so an id occurs once. Inserting at upper_bound then keeps the order
  // that BeginFrame and CheckDue depend on when they look only at the front.
  std::erase_if(scheduled_, [&](auto& e) { return e.notification.id == n.id; });
  scheduled_.insert(std::upper_bound(scheduled_.begin(), scheduled_.end(), s, Sooner), s);
  log_.Info("notifications: scheduled " + Describe(s) + " for " + Utc(s.fireAt) + " UTC");
  if (!store_->IsOpen()) return false;
  std::string error;
  bool ok = store_->Put(s, error);
  Persist(ok, error);
  return ok;
}

bool NotificationScheduler::Cancel(int id) {
  auto before = scheduled_.size();
  std::erase_if(scheduled_, [&](auto& e) { return e.notification.id == id; });
  // The stored row is removed even if the id was not in memory; the return value speaks only for
  // the list in memory.
  if (store_->IsOpen()) {
    std::string error;
    // `error` is passed by reference, so Persist sees the text Remove wrote whichever argument is
    // evaluated first.
    Persist(store_->Remove(id, error), error);
  }
  return scheduled_.size() != before;
}

void NotificationScheduler::CancelAll() {
  scheduled_.clear();
  log_.Info("notifications: cancelled every scheduled notification");
  if (!store_->IsOpen()) return;
  std::string error;
  Persist(store_->RemoveAll(error), error);
}

void NotificationScheduler::CheckDue() {
  const std::int64_t now = clock_.Now();
  // Each entry leaves the list and the store before it is presented, so a failed Show is not
  // retried, neither next frame nor after a restart. It still ends up in shown_.
  while (!scheduled_.empty() && scheduled_.front().fireAt <= now) {
    ScheduledNotification s = std::move(scheduled_.front());
    scheduled_.erase(scheduled_.begin());
    if (store_->IsOpen()) {
      std::string error;
      Persist(store_->Remove(s.notification.id, error), error);
    }
    std::string error;
    if (!presenter_)
      log_.Info("notifications: due " + Describe(s) + ": " + s.notification.message);
    else if (!presenter_->Show(s, error))
      log_.Warning("notifications: cannot show " + Describe(s) + ": " + error);
    shown_.push_back(std::move(s));
  }
}

void NotificationScheduler::BeginFrame() {
  // The front is the soonest entry, so one comparison settles whether anything is due.
  if (!scheduled_.empty() && scheduled_.front().fireAt <= clock_.Now()) CheckDue();
}

int ListNotifications(const std::string& databasePath, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // Checked before opening, so a missing file is reported as an empty schedule and not as an
  // error.
  if (!std::filesystem::exists(databasePath, ec)) {
    out << "no notifications scheduled (" << databasePath << " does not exist)\n";
    return 0;
  }
  NotificationStore store;
  std::string error;
  if (!store.Open(databasePath, true, error)) {
    err << "list notifications: " << error << "\n";
    return 1;
  }
  std::vector<ScheduledNotification> all;
  std::vector<std::string> problems;
  if (!store.Load(all, problems, error)) {
    err << "list notifications: " << error << "\n";
    return 1;
  }
  out << "id\tdue (UTC)\tdata\ttitle\tmessage\n";
  for (auto& s : all)
    out << s.notification.id << "\t" << Utc(s.fireAt) << "\t" << s.notification.data << "\t" << s.notification.title
        << "\t" << s.notification.message << "\n";
  out << all.size() << " notification" << (all.size() == 1 ? "" : "s") << " scheduled\n";
  for (auto& p : problems) err << "list notifications: " << p << "\n";
  // Entries that did load are printed even when others had problems, but the problems still make
  // the result 1.
  return problems.empty() ? 0 : 1;
}

}  // namespace kr
