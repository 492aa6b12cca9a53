#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "engine/core/log.h"

namespace kr {

namespace {

// Sync level: WAL with synchronous=NORMAL. A commit is appended to the -wal file with write() and
// is not fsync'ed; the kernel owns the bytes from then on, so a write survives the game being
// killed (SIGKILL, a crash, the phone reclaiming the process) but the last commits may roll back
// after a power cut or a kernel crash. That trade keeps a write at a few microseconds instead of a
// disk flush per key, which matters because the game writes keys from inside frames. The database
// stays consistent either way; only the most recent writes can be lost, and only on power loss.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
// Another connection (the notification scheduler) may hold the write lock for one short
// transaction; wait that long rather than fail the write. Milliseconds.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(name TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT name, kind, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(name, kind, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE name = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Stored in the "kind" column; the numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

using Entry = std::variant<int, float, std::string>;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

// The outcome of one SQLite call chain, kept with the message for the log.
struct Status {
  int code = SQLITE_OK;
  std::string message;
  bool Ok() const { return code == SQLITE_OK; }
  bool Corrupt() const {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
  }
  bool Busy() const {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }
};

Status StatusOf(sqlite3* db, int code) {
  Status s;
  s.code = code;
  if (code != SQLITE_OK) s.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return s;
}

std::string_view ColumnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string_view();
}

const char* TypeName(int sqliteType) {
  switch (sqliteType) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a float";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
  }
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

struct Prefs::Impl {
  Impl(std::string p, Logger& l) : path(std::move(p)), log(l) {}
  ~Impl() { Close(); }

  std::string path;
  Logger& log;
  ValueMap values;

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* delete_one = nullptr;
  sqlite3_stmt* delete_all = nullptr;
  // Set when writes cannot reach the file (no file, or read-only): the reason, for each failed write.
  std::string no_write_reason;

  void Close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(delete_one);
    sqlite3_finalize(delete_all);
    upsert = delete_one = delete_all = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Runs a statement to its end, discarding rows.
  Status Run(const char* sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return StatusOf(db, rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    Status s = StatusOf(db, rc == SQLITE_DONE ? SQLITE_OK : rc);
    sqlite3_finalize(st);
    return s;
  }

  // Runs a statement whose first row's first column is text and returns that text in `out`.
  Status RunText(const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return StatusOf(db, rc);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) out = std::string(ColumnText(st, 0));
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    Status s = StatusOf(db, rc == SQLITE_DONE ? SQLITE_OK : rc);
    sqlite3_finalize(st);
    return s;
  }

  Status Connect(const std::string& name, int flags) {
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Status s = StatusOf(db, rc);
    if (!s.Ok()) return s;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return s;
  }

  // A quick_check that does not answer "ok" counts as corruption even though the call succeeded.
  Status CheckIntegrity() {
    std::string verdict;
    Status s = RunText("PRAGMA quick_check", verdict);
    if (s.Ok() && verdict != "ok") {
      s.code = SQLITE_CORRUPT;
      s.message = "integrity check failed: " + verdict;
    }
    return s;
  }

  Status OpenReadWrite() {
    Status s = Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string mode;
    if (s.Ok()) s = RunText("PRAGMA journal_mode=WAL", mode);
    if (s.Ok() && mode != "wal")
      log.Warning("prefs: " + path + ": journal mode is \"" + mode + "\", not WAL; other connections may wait longer");
    if (s.Ok()) s = Run(kSynchronous);
    if (s.Ok()) s = CheckIntegrity();
    if (s.Ok()) s = Run(kCreateTable);
    if (s.Ok()) s = Load();
    if (s.Ok()) s = StatusOf(db, sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr));
    if (s.Ok()) s = StatusOf(db, sqlite3_prepare_v3(db, kDeleteOne, -1, SQLITE_PREPARE_PERSISTENT, &delete_one, nullptr));
    if (s.Ok()) s = StatusOf(db, sqlite3_prepare_v3(db, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &delete_all, nullptr));
    if (!s.Ok()) Close();
    return s;
  }

  // For a file we may read but not write: no schema change, no journal mode switch. A WAL file
  // needs its -shm companion, which a read-only folder cannot create after a clean shutdown removed
  // it; then the file is opened as immutable (a clean shutdown also left no -wal to miss).
  Status OpenReadOnly() {
    Status s = ReadOnce(path, SQLITE_OPEN_READONLY);
    if (!s.Ok() && !s.Corrupt()) s = ReadOnce("file:" + UriEscape(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return s;
  }

  Status ReadOnce(const std::string& name, int flags) {
    Status s = Connect(name, flags);
    if (s.Ok()) s = CheckIntegrity();
    if (s.Ok()) s = Load();
    Close();
    return s;
  }

  static std::string UriEscape(const std::string& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : p) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  }

  Status Load() {
    values.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
      // A file written before the table existed is fine in read-only mode: it is simply empty.
      Status s = StatusOf(db, rc);
      if (s.message.find("no such table") != std::string::npos) return {};
      return s;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) LoadRow(st);
    Status s = StatusOf(db, rc == SQLITE_DONE ? SQLITE_OK : rc);
    sqlite3_finalize(st);
    if (!s.Ok()) values.clear();
    return s;
  }

  // A row this version cannot read is skipped with a warning; the row itself stays in the file
  // until the key is written again.
  void LoadRow(sqlite3_stmt* st) {
    std::string key(ColumnText(st, 0));
    long long kind = sqlite3_column_int64(st, 1);
    int type = sqlite3_column_type(st, 2);
    auto skip = [&](const std::string& field, const std::string& why) {
      log.Warning("prefs: " + path + ": key \"" + key + "\": field " + field + ": " + why + "; key ignored");
    };
    switch (kind) {
      case static_cast<int>(Kind::Int): {
        if (type != SQLITE_INTEGER) return skip("value", std::string("expected an integer, found ") + TypeName(type));
        long long v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
          return skip("value", "integer " + std::to_string(v) + " out of range");
        values.insert_or_assign(std::move(key), Entry(static_cast<int>(v)));
        return;
      }
      case static_cast<int>(Kind::Float):
        // SQLite stores a NaN as NULL.
        if (type == SQLITE_NULL) {
          values.insert_or_assign(std::move(key), Entry(std::numeric_limits<float>::quiet_NaN()));
        } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
          values.insert_or_assign(std::move(key), Entry(static_cast<float>(sqlite3_column_double(st, 2))));
        } else {
          skip("value", std::string("expected a float, found ") + TypeName(type));
        }
        return;
      case static_cast<int>(Kind::String):
        if (type != SQLITE_TEXT) return skip("value", std::string("expected text, found ") + TypeName(type));
        values.insert_or_assign(std::move(key), Entry(std::string(ColumnText(st, 2))));
        return;
      default:
        skip("kind", "unknown kind " + std::to_string(kind));
    }
  }

  // Moves the file (and its -wal and -shm companions) aside; returns the new path, or empty when
  // the move failed (logged).
  std::string MoveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
      log.Error("prefs: cannot move " + path + " aside to " + aside + ": " + ec.message());
      return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ec2;
      if (fs::exists(path + suffix, ec2)) fs::rename(path + suffix, aside + suffix, ec2);
      if (ec2) log.Error("prefs: cannot move " + path + suffix + " aside to " + aside + suffix + ": " + ec2.message());
    }
    return aside;
  }

  void Open() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    // SQLite takes a 0-byte file as an empty database; say so, since it usually means a first
    // write that never finished, or a file emptied by something other than the game.
    if (std::error_code sec; fs::is_regular_file(path, sec) && fs::file_size(path, sec) == 0 && !sec)
      log.Warning("prefs: " + path + " is empty (0 bytes); starting it as a new store");

    Status rw = OpenReadWrite();
    if (rw.Ok()) return;

    // Not corrupt, just not writable: keep what the file holds and run without saving.
    if (!rw.Corrupt() && !rw.Busy() && fs::exists(path, ec)) {
      Status ro = OpenReadOnly();
      if (ro.Ok()) {
        no_write_reason = rw.message;
        log.Error("prefs: " + path + " cannot be written (" + rw.message +
                  "); preferences were loaded and changes will last this run only");
        return;
      }
      if (ro.Corrupt()) rw = ro;
    }

    if (rw.Busy() || !fs::exists(path, ec)) {
      no_write_reason = rw.message;
      log.Error("prefs: cannot open " + path + " (" + rw.message + "); preferences will last this run only");
      return;
    }

    std::string aside = MoveAside();
    if (aside.empty()) {
      no_write_reason = rw.message;
      log.Error("prefs: " + path + " is unusable (" + rw.message + "); preferences will last this run only");
      return;
    }
    log.Error("prefs: " + path + " is corrupt or unreadable (" + rw.message + "); moved it to " + aside +
              " and starting with empty preferences");
    Status fresh = OpenReadWrite();
    if (!fresh.Ok()) {
      no_write_reason = fresh.message;
      log.Error("prefs: cannot create " + path + " (" + fresh.message + "); preferences will last this run only");
    }
  }

  // `what` names the change: the key, or every key for DeleteAll.
  void WriteFailed(const std::string& what, const std::string& why) {
    log.Error("prefs: cannot store " + what + " in " + path + " (" + why + "); the change lasts this run only");
  }
  static std::string KeyText(std::string_view key) { return "key \"" + std::string(key) + "\""; }

  // Steps a bound write statement once; its own implicit transaction.
  // `what` builds the description only when the write failed (writes are on the frame's path).
  template <class What>
  void Step(sqlite3_stmt* st, What what) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) WriteFailed(what(), sqlite3_errmsg(db));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }

  void Write(std::string_view key, const Entry& e) {
    if (!db) return WriteFailed(KeyText(key), no_write_reason);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (e.index()) {
      case 0:
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(upsert, 3, std::get<int>(e));
        break;
      case 1:
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(upsert, 3, std::get<float>(e));
        break;
      default: {
        const std::string& s = std::get<std::string>(e);
        sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    Step(upsert, [key] { return KeyText(key); });
  }

  template <class T>
  void Set(std::string_view key, T value) {
    auto it = values.find(key);
    // Built in place: a temporary Entry makes GCC 12 at -O2 with ASan warn of a string it thinks
    // may be read uninitialised.
    if (it == values.end())
      it = values.try_emplace(std::string(key), std::in_place_type<T>, std::move(value)).first;
    else
      it->second.template emplace<T>(std::move(value));
    Write(key, it->second);
  }

  template <class T>
  const T* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

Prefs::Prefs(std::string databasePath, Logger& log) : impl_(std::make_unique<Impl>(std::move(databasePath), log)) {
  impl_->Open();
}

Prefs::~Prefs() = default;

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const int* v = impl_->Find<int>(key);
  return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = impl_->Find<float>(key);
  return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = impl_->Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

PrefKind Prefs::KindOf(std::string_view key) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return PrefKind::None;
  switch (it->second.index()) {
    case 0: return PrefKind::Int;
    case 1: return PrefKind::Float;
    default: return PrefKind::String;
  }
}

void Prefs::SetInt(std::string_view key, int value) { impl_->Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { impl_->Set(key, std::string(value)); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  if (!impl_->db) return impl_->WriteFailed("the deletion of " + Impl::KeyText(key), impl_->no_write_reason);
  sqlite3_bind_text(impl_->delete_one, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  impl_->Step(impl_->delete_one, [key] { return "the deletion of " + Impl::KeyText(key); });
}

void Prefs::DeleteAll() {
  impl_->values.clear();
  if (!impl_->db) return impl_->WriteFailed("the deletion of every key", impl_->no_write_reason);
  impl_->Step(impl_->delete_all, [] { return std::string("the deletion of every key"); });
}

std::vector<std::string> Prefs::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(impl_->values.size());
  for (const auto& [k, v] : impl_->values) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::size_t Prefs::Count() const { return impl_->values.size(); }
void Prefs::Commit() {
  if (!impl_->db) return;
  int logFrames = 0, moved = 0;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &moved);
  if (rc != SQLITE_OK)
    impl_->log.Error("prefs: " + impl_->path + ": cannot commit the store to the file: " + sqlite3_errmsg(impl_->db));
  else
    impl_->log.Info("prefs: store committed to " + impl_->path);
}

const std::string& Prefs::DatabasePath() const { return impl_->path; }
bool Prefs::IsPersistent() const { return impl_->db != nullptr; }

}  // namespace kr
