/*
 * Stores scheduled notifications as rows of one SQLite table and turns the rows back into
 * ScheduledNotification values. Open starts a fresh Impl that owns the connection and, when
 * writable, the three prepared statements that Put, Remove and RemoveAll reuse. A read-only store
 * leaves those statements null, so the three writers fail with an error while Load still works.
 * Load prepares its own queries, checks the stored type and the text form of the fields, and
 * reports a bad row instead of failing. Error texts start with the file path.
 */
#include "engine/host/notification_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <sstream>

namespace kr {

namespace {

// IF NOT EXISTS leaves a table that is already in the file as it is, so a column changed here does
// not reach existing files. The primary key on id is what lets INSERT OR REPLACE find the row to
// overwrite.
constexpr const char* kCreate = R"sql(
CREATE TABLE IF NOT EXISTS notifications (
  id INTEGER PRIMARY KEY,
  fire_at INTEGER NOT NULL,
  scheduled_at INTEGER NOT NULL,
  title TEXT NOT NULL,
  message TEXT NOT NULL,
  data TEXT NOT NULL,
  sound INTEGER NOT NULL,
  vibrate INTEGER NOT NULL,
  vibration_pattern TEXT NOT NULL,
  ticker TEXT NOT NULL,
  light INTEGER NOT NULL,
  light_color TEXT NOT NULL,
  light_on_ms INTEGER NOT NULL,
  light_off_ms INTEGER NOT NULL,
  small_icon TEXT NOT NULL,
  small_icon_color TEXT NOT NULL,
  large_icon TEXT NOT NULL,
  timing TEXT NOT NULL,
  importance TEXT NOT NULL
))sql";

// The order here is shared by position: Load reads a column by its zero-based place and Put binds
// it at that place plus one. For example, light_color is column 11 in Load and ?12 in Put, so
// moving a name means renumbering both.
constexpr const char* kColumns =
    "id, fire_at, scheduled_at, title, message, data, sound, vibrate, vibration_pattern, ticker, light, "
    "light_color, light_on_ms, light_off_ms, small_icon, small_icon_color, large_icon, timing, importance";

// {0, 200, 100} becomes "0,200,100"; an empty list becomes "", which SplitInts reads back as an
// empty list.
std::string JoinInts(const std::vector<int>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  return s;
}

// On false, out may already hold the numbers that came before the bad piece.
bool SplitInts(const std::string& s, std::vector<int>& out) {
  out.clear();
  if (s.empty()) return true;
  std::istringstream in(s);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    std::size_t used = 0;
    try {
      int v = std::stoi(piece, &used);
      // stoi stops at the first character it cannot use, so "12x" would pass as 12; here used is 2
      // of 3 characters and the text is refused.
      if (used != piece.size()) return false;
      out.push_back(v);
    } catch (...) {
      // stoi throws on an empty piece, as in "1,,2", and on a number too large for int.
      return false;
    }
  }
  // getline yields no final empty piece for "1,2,", so the trailing comma has to be caught here.
  return !s.empty() && s.back() != ',';
}

std::string ColorText(const Color& c) {
  char buf[96];
  // Nine significant digits bring a float back exactly. One number takes at most 15 characters, so
  // four of them, three commas and the terminator need 64 of the 96 bytes.
  std::snprintf(buf, sizeof buf, "%.9g,%.9g,%.9g,%.9g", c.r, c.g, c.b, c.a);
  return buf;
}

bool ParseColor(const std::string& s, Color& c) {
  char tail = 0;
  // The extra %c must find nothing: "1,1,1,1x" converts five items and is refused, as is a text
  // with fewer than four numbers. A refused text may still have overwritten part of c.
  return std::sscanf(s.c_str(), "%f,%f,%f,%f%c", &c.r, &c.g, &c.b, &c.a, &tail) == 4;
}

}  // namespace

struct NotificationStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Impl() {
    // Statements go before the connection, because sqlite3_close refuses to close while any are
    // outstanding. These calls accept null, so a half-opened Impl can be destroyed too.
    sqlite3_finalize(put);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    sqlite3_close(db);
  }
  // SQLite's message describes the latest call on the connection, so this has to run before
  // another call replaces it.
  std::string Why(const std::string& what) const {
    return path + ": " + what + ": " + (db ? sqlite3_errmsg(db) : "no database");
  }
  bool Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = path + ": " + (msg ? msg : "error");
    // The message is allocated by SQLite and must be released with its own sqlite3_free, after it
    // has been copied into error.
    sqlite3_free(msg);
    return false;
  }
  bool Prepare(const char* sql, sqlite3_stmt** st, std::string& error) {
    if (sqlite3_prepare_v2(db, sql, -1, st, nullptr) == SQLITE_OK) return true;
    error = Why("cannot prepare a statement");
    return false;
  }
  bool Step(sqlite3_stmt* st, const std::string& what, std::string& error) {
    int rc = sqlite3_step(st);
    // A statement must be reset before it can be bound and run again. Clearing the bindings keeps
    // one row's values from carrying over into the next.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    error = Why(what);
    return false;
  }
};

NotificationStore::NotificationStore() : impl_(std::make_unique<Impl>()) {}
NotificationStore::~NotificationStore() = default;

bool NotificationStore::IsOpen() const { return impl_->db != nullptr; }
const std::string& NotificationStore::Path() const { return impl_->path; }

bool NotificationStore::Open(const std::string& path, bool readOnly, std::string& error) {
  // Replacing the Impl closes an earlier connection first, even if the new open then fails.
  impl_ = std::make_unique<Impl>();
  Impl& m = *impl_;
  m.path = path;
  int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (sqlite3_open_v2(path.c_str(), &m.db, flags, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails; the message is read from it
    // before the Impl is replaced and the handle closed.
    error = m.Why("cannot open");
    impl_ = std::make_unique<Impl>();
    impl_->path = path;
    return false;
  }
  // The preference store writes the same file from its own connection.
  sqlite3_busy_timeout(m.db, 2000);
  // The && chain below stops at the first failure, so error keeps the text of the step that
  // failed.
  bool ok = true;
  if (!readOnly) {
    // The preference store's durability (engine/prefs/prefs.cpp): a commit reaches the kernel at
    // once and survives the game being killed, without a disk flush per commit. The game
    // reschedules its reminders at every start, one commit each, which with a flush apiece cost
    // more than the rest of a headless start-up.
    ok = m.Exec("PRAGMA journal_mode=WAL", error) && m.Exec("PRAGMA synchronous=NORMAL", error) &&
         m.Exec(kCreate, error) &&
         m.Prepare((std::string("INSERT OR REPLACE INTO notifications (") + kColumns +
                    ") VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19)")
                       .c_str(),
                   &m.put, error) &&
         m.Prepare("DELETE FROM notifications WHERE id = ?1", &m.remove, error) &&
         m.Prepare("DELETE FROM notifications", &m.removeAll, error);
  } else {
    // A read that fails here (not a database, locked beyond the timeout) fails the open.
    sqlite3_stmt* probe = nullptr;
    // SQLite does not read the file while opening it, so a first query is needed to find out
    // whether it is readable. A count always yields one row, hence anything but SQLITE_ROW is a
    // failure.
    ok = m.Prepare("SELECT count(*) FROM sqlite_master", &probe, error);
    if (ok && sqlite3_step(probe) != SQLITE_ROW) {
      error = m.Why("cannot read");
      ok = false;
    }
    sqlite3_finalize(probe);
  }
  // Dropping the Impl makes IsOpen false; the path is kept for later error messages.
  if (!ok) {
    impl_ = std::make_unique<Impl>();
    impl_->path = path;
  }
  return ok;
}

bool NotificationStore::Load(std::vector<ScheduledNotification>& out, std::vector<std::string>& problems,
                             std::string& error) {
  Impl& m = *impl_;
  // out is emptied first, whereas problems is only appended to.
  out.clear();
  if (!m.db) {
    error = m.path + ": not open";
    return false;
  }
  sqlite3_stmt* exists = nullptr;
  if (!m.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'notifications'", &exists, error))
    return false;
  bool hasTable = sqlite3_step(exists) == SQLITE_ROW;
  sqlite3_finalize(exists);
  // A file without the table, possible with a read-only open, loads as an empty list and not as an
  // error.
  if (!hasTable) return true;

  sqlite3_stmt* st = nullptr;
  if (!m.Prepare((std::string("SELECT ") + kColumns + " FROM notifications ORDER BY fire_at, id").c_str(), &st, error))
    return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const long long id = sqlite3_column_int64(st, 0);
    // Holds the name of the first field that failed; later failures in the same row do not replace
    // it.
    std::string bad;
    auto flag = [&](const char* name) {
      if (bad.empty()) bad = name;
    };
    auto integer = [&](int col, const char* name) -> long long {
      // A declared column type does not stop SQLite from storing another type in a cell, so the
      // stored type is checked for each value.
      if (sqlite3_column_type(st, col) != SQLITE_INTEGER) flag(name);
      return sqlite3_column_int64(st, col);
    };
    auto text = [&](int col, const char* name) -> std::string {
      if (sqlite3_column_type(st, col) != SQLITE_TEXT) {
        flag(name);
        // Returning early matters for NULL cells: sqlite3_column_text gives a null pointer there,
        // and a std::string cannot be built from one.
        return {};
      }
      return reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    };
    ScheduledNotification s;
    LocalNotification& n = s.notification;
    n.id = int(id);
    // The narrowed n.id is only valid within int range; the problem text uses the full 64-bit id.
    if (id < INT32_MIN || id > INT32_MAX) flag("id");
    s.fireAt = integer(1, "fire_at");
    s.scheduledAt = integer(2, "scheduled_at");
    n.title = text(3, "title");
    n.message = text(4, "message");
    n.data = text(5, "data");
    n.sound = integer(6, "sound") != 0;
    n.vibrate = integer(7, "vibrate") != 0;
    if (!SplitInts(text(8, "vibration_pattern"), n.vibrationPattern)) flag("vibration_pattern");
    n.ticker = text(9, "ticker");
    n.light = integer(10, "light") != 0;
    if (!ParseColor(text(11, "light_color"), n.lightColor)) flag("light_color");
    n.lightOnMs = int(integer(12, "light_on_ms"));
    n.lightOffMs = int(integer(13, "light_off_ms"));
    n.smallIcon = text(14, "small_icon");
    if (!ParseColor(text(15, "small_icon_color"), n.smallIconColor)) flag("small_icon_color");
    n.largeIcon = text(16, "large_icon");
    if (auto t = ParseNotificationTiming(text(17, "timing")))
      n.timing = *t;
    else
      flag("timing");
    if (auto i = ParseNotificationImportance(text(18, "importance")))
      n.importance = *i;
    else
      flag("importance");
    if (bad.empty())
      out.push_back(std::move(s));
    else
      problems.push_back(m.path + ": table notifications, row id " + std::to_string(id) + ": field " + bad +
                         " does not read back; the row is left as it is and not used");
  }
  sqlite3_finalize(st);
  // Only SQLITE_DONE is a normal end of the loop. On failure, out keeps the rows read so far.
  if (rc != SQLITE_DONE) {
    error = m.Why("cannot read the notifications");
    return false;
  }
  return true;
}

bool NotificationStore::Put(const ScheduledNotification& s, std::string& error) {
  Impl& m = *impl_;
  // The statement is null both before a successful Open and after a read-only one.
  if (!m.put) {
    error = m.path + ": not open for writing";
    return false;
  }
  const LocalNotification& n = s.notification;
  sqlite3_stmt* st = m.put;
  // SQLITE_TRANSIENT makes SQLite copy the text during the call. JoinInts and ColorText pass
  // temporaries that are gone before Step runs.
  auto txt = [&](int i, const std::string& v) { sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); };
  sqlite3_bind_int64(st, 1, n.id);
  sqlite3_bind_int64(st, 2, s.fireAt);
  sqlite3_bind_int64(st, 3, s.scheduledAt);
  txt(4, n.title);
  txt(5, n.message);
  txt(6, n.data);
  sqlite3_bind_int(st, 7, n.sound);
  sqlite3_bind_int(st, 8, n.vibrate);
  txt(9, JoinInts(n.vibrationPattern));
  txt(10, n.ticker);
  sqlite3_bind_int(st, 11, n.light);
  txt(12, ColorText(n.lightColor));
  sqlite3_bind_int(st, 13, n.lightOnMs);
  sqlite3_bind_int(st, 14, n.lightOffMs);
  txt(15, n.smallIcon);
  txt(16, ColorText(n.smallIconColor));
  txt(17, n.largeIcon);
  txt(18, NotificationTimingName(n.timing));
  txt(19, NotificationImportanceName(n.importance));
  return m.Step(st, "cannot store notification " + std::to_string(n.id), error);
}

// Removing an id that has no row also ends in SQLITE_DONE, so it returns true.
bool NotificationStore::Remove(int id, std::string& error) {
  Impl& m = *impl_;
  if (!m.remove) {
    error = m.path + ": not open for writing";
    return false;
  }
  sqlite3_bind_int64(m.remove, 1, id);
  return m.Step(m.remove, "cannot remove notification " + std::to_string(id), error);
}

bool NotificationStore::RemoveAll(std::string& error) {
  Impl& m = *impl_;
  if (!m.removeAll) {
    error = m.path + ": not open for writing";
    return false;
  }
  // Empties the table but keeps it, so the prepared statements stay usable.
  return m.Step(m.removeAll, "cannot remove the notifications", error);
}

}  // namespace kr
