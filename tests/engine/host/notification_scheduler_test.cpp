/*
 * Exercises NotificationScheduler on a SQLite file in a fresh temporary folder, under a clock that
 * moves when a test sets it. A test schedules reminders, moves the clock and calls BeginFrame to
 * let due ones fire. Closing one scheduler and opening another on the same path plays a restart of
 * the game, so what the second one holds must have come from the file. Other tests reach the file
 * through raw SQL or the listing function, or put something in its place that cannot be opened.
 */
#include "engine/host/notification_scheduler.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace kr {
namespace {

// The dates in the expected texts are counted from here: 24 hours later is 2027-01-16 08:00:00 and
// 72 hours later is 2027-01-18 08:00:00.
constexpr std::int64_t kNow = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
constexpr double kHour = 3600;

// A reminder with every parameter set away from its default.
LocalNotification Reminder(int id, double hours, const std::string& data) {
  LocalNotification n;
  n.id = id;
  n.delaySeconds = hours * kHour;
  n.title = "Kickramp";
  // The leading space has to survive storage, so the expected log line and listing rows carry it
  // too.
  n.message = " Open now and play game!";
  n.sound = true;
  n.vibrate = true;
  n.vibrationPattern = {500, 500, 500, 500, 500, 500};
  n.ticker = "Ticker";
  n.light = true;
  n.lightColor = Color{1, 0, 0, 1};
  n.lightOnMs = 1000;
  n.lightOffMs = 1000;
  n.smallIcon = "message";
  n.smallIconColor = Color{0, 0.5f, 0, 1};
  n.largeIcon = "app_icon";
  n.data = data;
  n.timing = NotificationTiming::Inexact;
  n.importance = NotificationImportance::Max;
  return n;
}

// Leaves out delaySeconds; the reopening test checks the due time through fireAt instead. EXPECT
// rather than ASSERT lets one run report every field that differs.
void ExpectSame(const LocalNotification& a, const LocalNotification& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.message, b.message);
  EXPECT_EQ(a.sound, b.sound);
  EXPECT_EQ(a.vibrate, b.vibrate);
  EXPECT_EQ(a.vibrationPattern, b.vibrationPattern);
  EXPECT_EQ(a.ticker, b.ticker);
  EXPECT_EQ(a.light, b.light);
  EXPECT_EQ(a.lightColor, b.lightColor);
  EXPECT_EQ(a.lightOnMs, b.lightOnMs);
  EXPECT_EQ(a.lightOffMs, b.lightOffMs);
  EXPECT_EQ(a.smallIcon, b.smallIcon);
  EXPECT_EQ(a.smallIconColor, b.smallIconColor);
  EXPECT_EQ(a.largeIcon, b.largeIcon);
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.timing, b.timing);
  EXPECT_EQ(a.importance, b.importance);
}

class NotificationTest : public ::testing::Test {
 protected:
  NotificationTest() {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kr_notify_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    db_ = NotificationDatabasePath(dir_);
    clock_.SetFixed(kNow);
    log_.SetConsoleLevel(LogLevel::Off);
  }
  ~NotificationTest() override { std::filesystem::remove_all(dir_); }

  // Uses db_ as it is at the time of the call, so a test can reassign db_ first to open another
  // path. The scheduler follows later changes to clock_, so it must not outlive the fixture.
  std::unique_ptr<NotificationScheduler> Open() { return std::make_unique<NotificationScheduler>(db_, clock_, log_); }
  // Edits the file through a connection of its own, to plant rows whose field values the scheduler
  // cannot read back. On success msg stays null, which sqlite3_free accepts.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
  }
  // Joins the normal output and then the error output into one string, so a check can look for
  // rows and complaints alike; the exit code is handed over if the caller gives a pointer.
  std::string List(int* code = nullptr) {
    std::ostringstream out, err;
    int rc = ListNotifications(db_, out, err);
    if (code) *code = rc;
    return out.str() + err.str();
  }

  std::string dir_, db_;
  Clock clock_;
  Logger log_;
};

TEST_F(NotificationTest, ScheduleSurvivesReopeningBesideThePreferenceStore) {
  {
    // Both stores hold the same file open and write in turn, preference, reminders, preference, so
    // neither may lock the other out or damage its table.
    Prefs prefs(db_, log_);
    prefs.SetString("IsGotWelcomeGift", "true");
    auto s = Open();
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_TRUE(s->Schedule(Reminder(11, 72, "Reward")));
    EXPECT_TRUE(s->Schedule(Reminder(22, 24, "Reward")));
    EXPECT_TRUE(s->Schedule(Reminder(33, 168, "General")));
    prefs.SetInt("Notificationtimerindex", 2);
  }
  Prefs prefs(db_, log_);
  EXPECT_EQ(prefs.GetString("IsGotWelcomeGift"), "true");
  EXPECT_EQ(prefs.GetInt("Notificationtimerindex"), 2);
  auto s = Open();
  ASSERT_EQ(s->Scheduled().size(), 3u);
  const int wantIds[] = {22, 11, 33};  // soonest first
  const double wantHours[] = {24, 72, 168};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ScheduledNotification& got = s->Scheduled()[std::size_t(i)];
    ExpectSame(got.notification, Reminder(wantIds[i], wantHours[i], i == 2 ? "General" : "Reward"));
    // For id 11 this is kNow + 72 * 3600 = kNow + 259200 seconds.
    EXPECT_EQ(got.fireAt, kNow + std::int64_t(wantHours[i] * kHour));
    EXPECT_EQ(got.scheduledAt, kNow);
  }
  // Storage errors are logged as "notifications: " followed by the file's path, and db_ is
  // absolute, so the slash is enough to match one.
  EXPECT_FALSE(log_.Contains("notifications: /")) << "no storage error";
}

TEST_F(NotificationTest, SameIdReplacesAndCancelAllEmptiesTheStore) {
  {
    auto s = Open();
    s->Schedule(Reminder(5, 24, "Reward"));
    // The second call with id 5 replaces the whole entry: its data becomes "General" and its due
    // time moves from 24 to 48 hours. That places it behind id 6, due at 30 hours, so it is found
    // at index 1.
    s->Schedule(Reminder(5, 48, "General"));
    s->Schedule(Reminder(6, 30, "General"));
    ASSERT_EQ(s->Scheduled().size(), 2u);
    EXPECT_EQ(s->Scheduled()[1].notification.data, "General");
    EXPECT_EQ(s->Scheduled()[1].fireAt, kNow + 48 * 3600);
    EXPECT_TRUE(s->Cancel(6));
    EXPECT_FALSE(s->Cancel(6));
  }
  {
    auto s = Open();
    ASSERT_EQ(s->Scheduled().size(), 1u);
    EXPECT_EQ(s->Scheduled()[0].notification.id, 5);
    s->CancelAll();
    EXPECT_TRUE(s->Scheduled().empty());
  }
  // A third scheduler reads the file again, which shows that CancelAll emptied the table and not
  // just the list in memory.
  EXPECT_TRUE(Open()->Scheduled().empty());
}

TEST_F(NotificationTest, DueNotificationsAreShownOnceAndLeaveTheSchedule) {
  auto s = Open();
  s->Schedule(Reminder(1, 1, "Reward"));
  s->Schedule(Reminder(2, 2, "General"));
  // Reminder 1 is due 3600 seconds after kNow: one second earlier nothing fires, and at exactly
  // 3600 it does.
  clock_.SetFixed(kNow + 3599);
  s->BeginFrame();
  EXPECT_TRUE(s->Shown().empty());
  clock_.SetFixed(kNow + 3600);
  s->BeginFrame();
  // A second frame at the same time must not show the reminder again, so Shown still has one
  // entry.
  s->BeginFrame();
  ASSERT_EQ(s->Shown().size(), 1u);
  EXPECT_EQ(s->Shown()[0].notification.id, 1);
  EXPECT_TRUE(log_.Contains("notifications: due notification 1 (Reward) \"Kickramp\":  Open now and play game!"));
  ASSERT_EQ(s->Scheduled().size(), 1u);
  // The first scheduler is still open here, so the row must have been deleted when the reminder
  // was shown, not at shutdown.
  EXPECT_EQ(Open()->Scheduled().size(), 1u) << "the shown one is gone from the file too";
}

TEST_F(NotificationTest, NotificationsDueWhileNotRunningAreDroppedAtStart) {
  {
    auto s = Open();
    s->Schedule(Reminder(1, 24, "Reward"));
    s->Schedule(Reminder(2, 72, "Reward"));
  }
  // At 48 hours reminder 1 (24 hours) is overdue and reminder 2 (72 hours) is not. The overdue one
  // is logged with its own due time and never reaches Shown.
  clock_.SetFixed(kNow + 48 * 3600);
  auto s = Open();
  ASSERT_EQ(s->Scheduled().size(), 1u);
  EXPECT_EQ(s->Scheduled()[0].notification.id, 2);
  EXPECT_TRUE(s->Shown().empty());
  EXPECT_TRUE(log_.Contains("notification 1 (Reward) \"Kickramp\" fell due at 2027-01-16 08:00:00 UTC while the game "
                            "was not running; dropped"));
}

TEST_F(NotificationTest, BadRowsAreReportedAndKept) {
  { Open()->Schedule(Reminder(1, 24, "Reward")); }
  // Copies the good row under a new id and swaps a single column, so the named field is the one
  // reason the row can fail.
  Sql("INSERT INTO notifications SELECT 2, fire_at, scheduled_at, title, message, data, sound, vibrate, "
      "vibration_pattern, ticker, light, light_color, light_on_ms, light_off_ms, small_icon, small_icon_color, "
      "large_icon, timing, 'urgent' FROM notifications WHERE id = 1");
  Sql("INSERT INTO notifications SELECT 3, fire_at, scheduled_at, title, message, data, sound, vibrate, "
      "'500,x', ticker, light, light_color, light_on_ms, light_off_ms, small_icon, small_icon_color, "
      "large_icon, timing, importance FROM notifications WHERE id = 1");
  auto s = Open();
  ASSERT_EQ(s->Scheduled().size(), 1u);
  EXPECT_TRUE(log_.Contains(db_ + ": table notifications, row id 2: field importance does not read back"));
  EXPECT_TRUE(log_.Contains(db_ + ": table notifications, row id 3: field vibration_pattern does not read back"));
  // From here the listing reads the file by itself. It still finds row 2, so opening the scheduler
  // skipped the bad row without deleting it.
  s.reset();

  int code = 0;
  std::string listing = List(&code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(listing.find("row id 2: field importance"), std::string::npos) << listing;
  EXPECT_NE(listing.find("1 notification scheduled"), std::string::npos) << listing;
}

TEST_F(NotificationTest, UnwritableFileKeepsTheScheduleInMemory) {
  // A folder at the database path cannot be opened as a file, which forces the fallback to memory.
  db_ = dir_ + "/a-folder";
  std::filesystem::create_directories(db_);
  auto s = Open();
  EXPECT_FALSE(s->IsPersistent());
  EXPECT_TRUE(log_.Contains("notifications: " + db_ + ": cannot open"));
  // False means the reminder was not stored; it is still held in memory and fires once 25 hours
  // have passed.
  EXPECT_FALSE(s->Schedule(Reminder(1, 24, "Reward")));
  EXPECT_EQ(s->Scheduled().size(), 1u);
  clock_.SetFixed(kNow + 25 * 3600);
  s->BeginFrame();
  EXPECT_EQ(s->Shown().size(), 1u);
}

TEST_F(NotificationTest, ListingShowsTheSchedule) {
  int code = -1;
  // A file that does not exist counts as an empty schedule, not as an error, so the exit code is
  // 0.
  EXPECT_EQ(List(&code), "no notifications scheduled (" + db_ + " does not exist)\n");
  EXPECT_EQ(code, 0);
  {
    auto s = Open();
    s->Schedule(Reminder(7, 72, "General"));
    s->Schedule(Reminder(42, 24, "Reward"));
  }
  // Rows come in order of due time: 42 was scheduled second but is due first.
  EXPECT_EQ(List(&code),
            "id\tdue (UTC)\tdata\ttitle\tmessage\n"
            "42\t2027-01-16 08:00:00\tReward\tKickramp\t Open now and play game!\n"
            "7\t2027-01-18 08:00:00\tGeneral\tKickramp\t Open now and play game!\n"
            "2 notifications scheduled\n");
  EXPECT_EQ(code, 0);

  db_ = dir_ + "/not-a-database.sqlite";
  std::ofstream(db_) << "these bytes are no SQLite database, but they are long enough to have a header\n";
  std::string listing = List(&code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(listing.find("list notifications: " + db_), std::string::npos) << listing;
}

TEST_F(NotificationTest, DesktopPresenterFailsCleanlyWithoutANotificationService) {
  // Points the session bus at a socket nobody created, so connecting fails. Both environment
  // changes last for the whole process, so later tests in the same run see them too.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir_ + "/no-bus").c_str(), 1);
  unsetenv("DISPLAY");
  auto s = std::make_unique<NotificationScheduler>(db_, clock_, log_, MakeDesktopNotificationPresenter("Kickramp"));
  s->Schedule(Reminder(1, 1, "Reward"));
  clock_.SetFixed(kNow + 3600);
  s->BeginFrame();
  // A reminder whose presenter fails still counts as shown and leaves the schedule, so it is not
  // tried again each frame.
  EXPECT_EQ(s->Shown().size(), 1u);
  EXPECT_TRUE(s->Scheduled().empty());
  EXPECT_TRUE(log_.Contains("notifications: cannot show notification 1 (Reward) \"Kickramp\": "));
}

}  // namespace
}  // namespace kr
