#include "engine/script/fixture_server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace kr {

namespace {

// The match is case-sensitive: ".png" gives image/png, while ".PNG" falls through to
// application/octet-stream.
std::string GuessType(const std::string& path) {
  auto ext = std::filesystem::path(path).extension().string();
  static const std::pair<const char*, const char*> kTypes[] = {
      {".xml", "application/xml"}, {".json", "application/json"}, {".txt", "text/plain"},
      {".html", "text/html"},      {".png", "image/png"},         {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},     {".mp4", "video/mp4"},         {".webm", "video/webm"},
  };
  for (auto& [e, t] : kTypes)
    if (ext == e) return t;
  return "application/octet-stream";
}

bool ReadWhole(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

struct FixtureServer::Impl {
  httplib::Server server;
  std::thread thread;
  std::filesystem::path root;
  int port = -1;

  mutable std::mutex mutex;  // guards the fields below; the server's threads read them
  std::condition_variable wake;
  bool stopping = false;
  std::map<std::string, FixtureOverride> overrides;
  std::vector<std::string> requests;

  void Handle(const httplib::Request& req, httplib::Response& res) {
    FixtureOverride o;
    bool has = false;
    {
      std::lock_guard lock(mutex);
      requests.push_back(req.path);
      // Copied out so the lock is not held through the delay and the file read; a later
      // SetOverride leaves this answer unchanged.
      if (auto it = overrides.find(req.path); it != overrides.end()) {
        o = it->second;
        has = true;
      }
    }
    if (has && o.delaySeconds > 0) {
      std::unique_lock lock(mutex);
      // The wait releases the mutex, so other requests go on, and it ends early once stopping is
      // set; otherwise the join in Stop would sit out the whole delay.
      wake.wait_for(lock, std::chrono::duration<double>(o.delaySeconds), [&] { return stopping; });
      if (stopping) {
        res.status = 503;
        return;
      }
    }
    std::string body;
    bool found = false;
    if (has && o.body) {
      body = *o.body;
      found = true;
    } else if (req.path.find("..") == std::string::npos) {
      // relative_path() drops the leading slash: joining root with "/a.xml" as it stands would
      // discard root and give "/a.xml".
      std::filesystem::path file = root / std::filesystem::path(req.path).relative_path();
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) found = ReadWhole(file, body);
    }
    // An override's status wins whether or not a body was found: 500 on a missing file goes out
    // with no body, while an override with only a delay still gives 404 and the "not found" text.
    res.status = has && o.status ? *o.status : (found ? 200 : 404);
    std::string type = has && !o.contentType.empty() ? o.contentType : GuessType(req.path);
    if (found) res.set_content(body, type.c_str());
    else if (!has || !o.status) res.set_content("not found: " + req.path, "text/plain");
  }
};

FixtureServer::FixtureServer() : impl_(std::make_unique<Impl>()) {}

FixtureServer::~FixtureServer() { Stop(); }

bool FixtureServer::Start(const std::string& folder, int port, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "fixture folder " + folder + " does not exist";
    return false;
  }
  // Comes after the folder check, so a bad folder leaves a running server as it was; from here on
  // the old one is gone even if the bind fails.
  Stop();
  impl_ = std::make_unique<Impl>();
  impl_->root = std::filesystem::absolute(folder, ec);
  Impl* impl = impl_.get();
  // One request per connection: a stop must not wait for idle keep-alive connections to time out.
  impl->server.set_keep_alive_max_count(1);
  impl->server.set_keep_alive_timeout(1);
  impl->server.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); });
  if (port == 0) {
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
  } else {
    impl->port = impl->server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl->port <= 0) {
    error = "cannot bind the fixture server to 127.0.0.1:" + std::to_string(port);
    impl_ = std::make_unique<Impl>();
    return false;
  }
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  // A stop() that comes before the accept loop runs is lost, and the loop would never end: wait
  // until the server says it runs (a few milliseconds at most).
  for (int i = 0; i < 2000 && !impl->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void FixtureServer::Stop() {
  if (!impl_ || !impl_->thread.joinable()) return;
  {
    // Set under the mutex so that a handler between testing stopping and going to sleep cannot
    // miss the notify.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

bool FixtureServer::Running() const { return impl_->thread.joinable(); }

int FixtureServer::Port() const { return impl_->port; }

std::string FixtureServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void FixtureServer::SetOverride(const std::string& path, FixtureOverride o) {
  std::lock_guard lock(impl_->mutex);
  impl_->overrides[path] = std::move(o);
}

void FixtureServer::ClearOverride(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->overrides.erase(path);
}

void FixtureServer::ClearOverrides() {
  std::lock_guard lock(impl_->mutex);
  impl_->overrides.clear();
}

std::vector<std::string> FixtureServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

}  // namespace kr
