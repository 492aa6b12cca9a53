// FixtureServer: serves a folder of fixture files over HTTP on the loopback interface, so a script
// can stand in for the configuration server and the location service. Each path can be given
// another status, a delay before the answer, or another body. The server answers on its own
// threads; overrides may be changed from the main thread at any time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kr {

struct FixtureOverride {
  std::optional<int> status;        // HTTP status to answer with (the file's body still goes out)
  double delaySeconds = 0;          // wall seconds to wait before answering
  std::optional<std::string> body;  // answered instead of the file (also when no file exists)
  std::string contentType;          // empty: guessed from the path
};

class FixtureServer {
 public:
  FixtureServer();
  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  // Serves `folder` on 127.0.0.1 at a free port (0) or `port`. False with `error` when the folder
  // does not exist or the port cannot be bound. Serving again replaces the folder.
  bool Start(const std::string& folder, int port, std::string& error);
  void Stop();
  bool Running() const;
  int Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT" (no trailing slash)

  // `path` is the request path from the root ("/ads2018/allcomman.xml").
  void SetOverride(const std::string& path, FixtureOverride o);
  void ClearOverride(const std::string& path);
  void ClearOverrides();
  // Paths requested so far, in order of arrival.
  std::vector<std::string> Requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
