// Prefs: the persistent key-value preference store (integers, floats and strings by key).
//
// Reads come from memory. Every write goes to the SQLite file at once, in its own transaction, so a
// value is on disk when the setter returns (durable against the process being killed; see
// prefs.cpp for the sync level). The file stays usable by other connections: it runs in WAL mode
// with a busy timeout, and this class only touches its own table ("prefs"), so other modules (the
// notification scheduler) may keep tables of their own in the same file (DatabasePath()).
//
// Failures never reach the caller:
//  - a corrupt or unreadable file is moved aside to "<path>.corrupt-<UTC time>" (kept, never
//    deleted; its -wal and -shm files go with it), the move is logged as an error naming both paths,
//    and the store starts empty on a new file;
//  - a file that can be read but not written (read-only folder) is loaded, and writes fail as below;
//  - a write that fails (read-only folder, full disk, locked file) is logged as an error naming the
//    file and the key; the value stays in memory for the rest of the run.
//
// Types: a key holds one type at a time; setting another type replaces it. Reading a key as a type
// other than the one it holds returns the caller's default, as for an absent key.
//
// Single-threaded: use it from the main loop only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace kr {

class Logger;

// The type a key holds; None when the key is absent.
enum class PrefKind { None, Int, Float, String };

class Prefs : public Service {
 public:
  // Opens `databasePath`, creating it and its folder when absent. `log` must outlive the store.
  Prefs(std::string databasePath, Logger& log);
  ~Prefs() override;
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  PrefKind KindOf(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // No effect (and no write) when the key is absent.
  void DeleteKey(std::string_view key);
  // Deletes every key of this store; other tables of the file are left alone.
  void DeleteAll();

  // Every key, sorted (automation and diagnostics).
  std::vector<std::string> Keys() const;
  std::size_t Count() const;

  // Moves every written value from the write-ahead log into the database file itself, so the file
  // alone holds the store (a phone may kill the app in the background and back up the file). Runs
  // when the app goes to the background; a failure is logged as an error naming the file.
  void Commit();
  void OnBackground(bool inBackground) override {
    if (inBackground) Commit();
  }

  // The SQLite file this store lives in.
  const std::string& DatabasePath() const;
  // False when the store runs from memory only because no file could be opened for writing.
  bool IsPersistent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
