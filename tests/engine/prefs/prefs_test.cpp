/*
 * Checks the preference store against real SQLite files, each test in its own temporary folder.
 * Most tests write through one store and read through a second one on the same path, which shows
 * that values came from the file and not from memory. Others damage the file, add rows through
 * SQLite directly, or take away the means to write, then look at the log and at what is left on
 * disk. Work that kills a process or changes its user or limits runs in a forked child.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace kr {
namespace {

// Reads raw bytes so that files can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs `body` in a child process and returns its exit status (the child's own checks become its
// exit code, since gtest assertions do not cross fork()).
template <class F>
int InChild(F body) {
  // The child leaves through _exit, which skips exit handlers and the flushing of buffers
  // inherited from the parent. Objects local to `body` are still destroyed when it returns. Death
  // by a signal is reported as 128 plus its number, so signal 11 gives 139, apart from the small
  // codes the bodies return for their own checks.
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array and not a literal.
    char tmpl[] = "/tmp/kr_prefs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    std::error_code ec;
    // Removing entries needs write access to the folder, so the owner's rights are put back first.
    // The error_code overloads keep a failed cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // Matches by prefix because the rest of the name is not known to the tests.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find("prefs.sqlite.corrupt-") == 0) out.push_back(e.path());
    return out;
  }

  fs::path dir_;
  std::string db_;
  Logger log_;
};

TEST_F(PrefsTest, ValuesSurviveReopening) {
  // The explicit length keeps the NUL inside the string; built from the literal alone it would end
  // after "a".
  const std::string nul("a\0b", 3);
  struct Case {
    std::string key;
    int i;
    float f;
    std::string s;
  };
  const std::vector<Case> cases = {
      {"plain", 1, 1.5f, "true"},
      {"it's \"quoted\"; DROP TABLE prefs; --", -7, -0.25f, "value with 'single' and \"double\" quotes"},
      {"Fahrzeug_ÄÖÜ_車両_🚗", INT_MAX, std::numeric_limits<float>::max(), "Ünïcödé テキスト 🏁"},
      {"", INT_MIN, std::numeric_limits<float>::denorm_min(), ""},
      {nul, 0, std::numeric_limits<float>::infinity(), nul + nul},
  };
  {
    Prefs p(db_, log_);
    ASSERT_TRUE(p.IsPersistent());
    for (const auto& c : cases) {
      // The suffix gives the three types separate keys, since one key holds one type. It also
      // means that the row with an empty name is stored as "/i", "/f" and "/s".
      p.SetInt(c.key + "/i", c.i);
      p.SetFloat(c.key + "/f", c.f);
      p.SetString(c.key + "/s", c.s);
    }
    // NaN is unequal to itself, so it cannot go through the EXPECT_EQ loop and is checked with
    // isnan.
    p.SetFloat("nan", std::nanf(""));
    p.SetInt("gone", 3);
    p.DeleteKey("gone");
    p.SetInt("overwritten", 1);
    p.SetInt("overwritten", 2);
  }
  // The first store was destroyed at the end of the block, so what is read here comes from the
  // file.
  Prefs p(db_, log_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(p.GetInt(c.key + "/i", 42), c.i);
    EXPECT_EQ(p.GetFloat(c.key + "/f", 42.f), c.f);
    EXPECT_EQ(p.GetString(c.key + "/s", "default"), c.s);
  }
  EXPECT_TRUE(std::isnan(p.GetFloat("nan", 1.f)));
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("overwritten"), 2);
  // Five cases with three keys each, plus "nan" and "overwritten", make 17. "gone" was deleted and
  // must not count.
  EXPECT_EQ(p.Count(), cases.size() * 3 + 2);
  EXPECT_FALSE(log_.Contains("prefs:"));

  p.DeleteAll();
  EXPECT_EQ(p.Count(), 0u);
  // Opened while `p` is still alive, so the deletion must already be in the file and not wait for
  // the destructor.
  Prefs again(db_, log_);
  EXPECT_EQ(again.Count(), 0u);
}

TEST_F(PrefsTest, ReadingAnotherTypeGivesTheDefault) {
  Prefs p(db_, log_);
  p.SetInt("coins", 500);
  p.SetString("flag", "true");
  p.SetFloat("volume", 0.5f);

  // No conversion takes place between types: 500 is not read as "500" or as 500.0, and "true" does
  // not become 1.
  EXPECT_EQ(p.GetString("coins", "none"), "none");
  EXPECT_EQ(p.GetFloat("coins", -1.f), -1.f);
  EXPECT_EQ(p.GetInt("flag", -1), -1);
  EXPECT_EQ(p.GetInt("volume", -1), -1);
  EXPECT_EQ(p.GetInt("absent", -1), -1);
  EXPECT_TRUE(p.HasKey("coins"));
  EXPECT_FALSE(p.HasKey("absent"));
  EXPECT_EQ(p.KindOf("coins"), PrefKind::Int);
  EXPECT_EQ(p.KindOf("volume"), PrefKind::Float);
  EXPECT_EQ(p.KindOf("flag"), PrefKind::String);
  EXPECT_EQ(p.KindOf("absent"), PrefKind::None);

  // Setting another type replaces the key, on disk too.
  p.SetString("coins", "many");
  // The first store is still open here, so the replacement has to be visible to a second
  // connection at once.
  Prefs reopened(db_, log_);
  EXPECT_EQ(reopened.GetInt("coins", -1), -1);
  EXPECT_EQ(reopened.GetString("coins"), "many");
  EXPECT_EQ(reopened.KindOf("coins"), PrefKind::String);
}

TEST_F(PrefsTest, KilledWriterLosesNoAcknowledgedWrite) {
  // The child stores an index and then sends it through the pipe. An index that arrives in the
  // parent therefore stands for writes whose setters had returned before the kill.
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ack[0]);
    Logger log;
    Prefs p(db_, log);
    for (int i = 0;; ++i) {
      p.SetInt("k" + std::to_string(i), i);
      p.SetString("last", std::to_string(i));
      // The write is acknowledged once the setter has returned.
      if (write(ack[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // The parent has to give up its own write end. While it stayed open, the draining loop below
  // would wait for more data instead of seeing the end of the pipe.
  close(ack[1]);
  int last = -1, got = 0;
  while (last < 300 && read(ack[0], &got, sizeof got) == sizeof got) last = got;
  kill(pid, SIGKILL);
  int status = 0;
  // With the child gone, the last write end is closed. Indices still buffered in the pipe can then
  // be drained up to its end, and `last` may grow past 300.
  waitpid(pid, &status, 0);
  // Confirms that the kill ended the child, and not its own _exit(3) after a failed write to the
  // pipe.
  ASSERT_TRUE(WIFSIGNALED(status));
  while (read(ack[0], &got, sizeof got) == sizeof got) last = got;
  close(ack[0]);
  ASSERT_GE(last, 300);

  Prefs p(db_, log_);
  for (int i = 0; i <= last; ++i) ASSERT_EQ(p.GetInt("k" + std::to_string(i), -1), i) << "key k" << i;
  // The write after the last acknowledged one may or may not have landed; nothing before it is lost.
  int stored = std::stoi(p.GetString("last", "-1"));
  EXPECT_GE(stored, last);
  // An iteration sends its index before the next one starts, so the file can be ahead by one value
  // at most.
  EXPECT_LE(stored, last + 1);
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndKept) {
  std::string validDb;
  {
    Prefs seed(db_, log_);
    for (int i = 0; i < 200; ++i) seed.SetString("key" + std::to_string(i), std::string(200, 'x'));
  }
  // Read after the seeding store has closed, so that the copy is of a database nobody is writing
  // to.
  validDb = ReadFile(db_);
  // Guards the cases below: the cut at 5000 and the damage from 4096 on must both fall inside real
  // content.
  ASSERT_GT(validDb.size(), 8192u);
  std::string zeroedPages = validDb;
  // Despite the variable's name the bytes become 0x5a, not zero. The first 4096 bytes, with
  // SQLite's file header, stay intact, so the file still looks like a database at its start.
  std::fill(zeroedPages.begin() + 4096, zeroedPages.end(), '\x5a');

  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not a database", "this is not an SQLite file, just text that happens to be here\n"},
      {"truncated", validDb.substr(0, 5000)},
      {"damaged pages", zeroedPages},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Clears what the previous case moved aside, so that exactly one such file can be expected
    // below.
    for (auto& f : AsideFiles()) fs::remove(f);
    WriteFile(db_, bytes);
    log_.ClearRing();

    Prefs p(db_, log_);
    EXPECT_EQ(p.Count(), 0u);
    ASSERT_TRUE(p.IsPersistent());
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), bytes);
    bool logged = false;
    // A single error line has to name both the original path and the new one, so that the moved
    // data can be found from the log.
    for (const auto& line : log_.Lines())
      logged |= line.level == LogLevel::Error && line.text.find(db_) != std::string::npos &&
                line.text.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(logged);

    p.SetInt("fresh", 1);
    Prefs reopened(db_, log_);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

TEST_F(PrefsTest, EmptyFileIsLoggedAsANewStoreAndUsed) {
  // Zero bytes are not treated as damage: nothing is moved aside, and the file is used as it is.
  WriteFile(db_, "");
  {
    Prefs p(db_, log_);
    EXPECT_EQ(p.Count(), 0u);
    EXPECT_TRUE(p.IsPersistent());
    EXPECT_TRUE(log_.Contains("prefs: " + db_ + " is empty (0 bytes); starting it as a new store"));
    EXPECT_TRUE(AsideFiles().empty());
    p.SetInt("kept", 7);
  }
  Prefs reopened(db_, log_);
  EXPECT_EQ(reopened.GetInt("kept"), 7);
}

TEST_F(PrefsTest, UnreadableRowIsSkippedWithItsKeyAndField) {
  { Prefs p(db_, log_); p.SetInt("good", 1); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
  // Each row is bad in its own way: a kind of 9, text where a number belongs, and 9000000000,
  // which is above the 32-bit maximum of 2147483647. Only these rows may be lost; the good one
  // must load and the file must stay in place.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('future', 9, x'00');"
                         "INSERT INTO prefs VALUES('wrongtype', 0, 'text');"
                         "INSERT INTO prefs VALUES('huge', 0, 9000000000);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  Prefs p(db_, log_);
  EXPECT_EQ(p.GetInt("good"), 1);
  EXPECT_FALSE(p.HasKey("future"));
  EXPECT_FALSE(p.HasKey("wrongtype"));
  EXPECT_FALSE(p.HasKey("huge"));
  EXPECT_TRUE(log_.Contains(db_ + ": key \"future\": field kind"));
  EXPECT_TRUE(log_.Contains(db_ + ": key \"wrongtype\": field value"));
  EXPECT_TRUE(log_.Contains(db_ + ": key \"huge\": field value"));
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, SecondConnectionSharesTheFile) {
  Prefs p(db_, log_);
  p.SetInt("before", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  // Waits up to a second for a lock held by the store instead of failing at once with SQLITE_BUSY.
  sqlite3_busy_timeout(other, 1000);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE IF NOT EXISTS schedule(id INTEGER PRIMARY KEY, at INTEGER);"
                         "INSERT INTO schedule(at) VALUES(10);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  p.SetInt("after", 2);
  // Must empty the store's own table only. The schedule row of the other connection survives, and
  // "kept" is then the single row in prefs.
  p.DeleteAll();
  p.SetInt("kept", 3);

  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT (SELECT count(*) FROM schedule), (SELECT count(*) FROM prefs)", -1,
                               &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  EXPECT_EQ(sqlite3_column_int(st, 1), 1);
  sqlite3_finalize(st);
  sqlite3_close(other);
  EXPECT_FALSE(log_.Contains("prefs:"));
}

// Writes that cannot reach the file are logged and kept in memory; the store goes on.
TEST_F(PrefsTest, ReadOnlyFolderKeepsChangesForTheRun) {
  {
    Prefs seed(db_, log_);
    seed.SetInt("coins", 10);
  }
  const std::string before = ReadFile(db_);
  // mkdtemp creates the folder for its owner alone. These modes let another user enter it and read
  // the database, but not write.
  chmod(dir_.c_str(), 0755);
  chmod(db_.c_str(), 0644);
  // Runs in a child because the switch of user cannot be undone in the test process. The group is
  // changed first, as setuid gives up the right to do so.
  int rc = InChild([&] {
    // Root ignores permissions; drop to an ordinary user so the folder really is read-only.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    Logger log;
    Prefs p(db_, log);
    if (p.GetInt("coins") != 10) return 11;
    p.SetInt("coins", 20);
    p.SetString("new", "x");
    if (p.GetInt("coins") != 20 || p.GetString("new") != "x") return 12;
    if (log.CountContaining("cannot store key \"coins\" in " + db_) != 1) return 13;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  // A write that fails for lack of permission is not taken for corruption, so the file keeps its
  // exact bytes and its name.
  EXPECT_EQ(ReadFile(db_), before);
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, FullDiskWriteIsLoggedAndKeptInMemory) {
  // The signal setting and the size limit apply to a whole process, so they are confined to a
  // child.
  int rc = InChild([&] {
    Logger log;
    Prefs p(db_, log);
    p.SetInt("small", 1);
    if (log.Contains("prefs:")) return 10;
    // The file size limit stands in for a full disk: write() fails with EFBIG like it does with ENOSPC.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for each file separately, and going over it raises SIGXFSZ, which would end
    // the process if it were not ignored. The write-ahead log must exist at this point, because
    // file_size throws for a missing file.
    rlimit lim{static_cast<rlim_t>(fs::file_size(db_) + fs::file_size(db_ + "-wal")),
               static_cast<rlim_t>(RLIM_INFINITY)};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 11;
    const std::string big(1 << 20, 'b');
    p.SetString("big", big);
    if (log.CountContaining("cannot store key \"big\" in " + db_) != 1) return 12;
    if (p.GetString("big") != big || p.GetInt("small") != 1) return 13;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  Prefs p(db_, log_);
  EXPECT_EQ(p.GetInt("small"), 1);
  // The failed write left no part of the value on disk, though the child could still read it from
  // memory.
  EXPECT_FALSE(p.HasKey("big"));
}

TEST_F(PrefsTest, UnopenablePathRunsFromMemory) {
  // A regular file stands where a folder is needed, so the path cannot be created or opened even
  // by root.
  WriteFile(dir_ / "plainfile", "x");
  const std::string path = (dir_ / "plainfile" / "prefs.sqlite").string();
  Prefs p(path, log_);
  EXPECT_FALSE(p.IsPersistent());
  EXPECT_EQ(p.DatabasePath(), path);
  p.SetInt("k", 5);
  EXPECT_EQ(p.GetInt("k"), 5);
  EXPECT_TRUE(log_.Contains("cannot open " + path));
  EXPECT_TRUE(log_.Contains("cannot store key \"k\" in " + path));
  EXPECT_EQ(ReadFile(dir_ / "plainfile"), "x");
}

TEST_F(PrefsTest, CreatesMissingFolders) {
  const std::string path = (dir_ / "a" / "b" / "prefs.sqlite").string();
  { Prefs p(path, log_); p.SetFloat("f", 2.5f); }
  Prefs p(path, log_);
  EXPECT_EQ(p.GetFloat("f"), 2.5f);
  EXPECT_EQ(p.Keys(), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace kr
