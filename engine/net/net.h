// Net: the web request service. Owns the WebClient, pumps it at the start of every frame (so
// finished requests are delivered before OnStart and awaiting routines resume the same frame), and
// answers which network is reachable.
//
// Settings (read once, when the service is made):
//   net.connect_timeout_s  float   10          seconds to establish a connection
//   net.total_timeout_s    float   30          seconds for a whole request
//   net.max_body_bytes     int     67108864    largest body accepted (64 MiB)
//   net.reachability       string  "auto"      "auto" (from the network interfaces), "none", "lan", "carrier"
//
// While the reachability is none every request fails at the next frame with "offline", file URLs
// included: they stand in for the configuration server.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/service.h"
#include "engine/net/reachability.h"
#include "engine/net/web_client.h"
#include "engine/net/web_request.h"

namespace kr {

class Logger;
class Settings;

class Net : public Service {
 public:
  // `log` must outlive the service. Bad values of the keys above are logged as warnings naming the
  // key and fall back to their defaults.
  Net(const Settings& settings, Logger& log);

  WebRequest GetText(const std::string& url);
  WebRequest GetBytes(const std::string& url);
  WebRequest GetImage(const std::string& url);
  // See WebClient::Download: the file appears only when it is whole.
  WebRequest Download(const std::string& url, const std::string& destPath);

  // The override (settings or script) when set, otherwise what the interfaces say (read at most
  // once a second).
  Reachability GetReachability();
  bool IsReachable() { return GetReachability() != Reachability::None; }
  // Scripts and tests: force a reachability, or return to detection with nullopt.
  void SetReachabilityOverride(std::optional<Reachability> r) { override_ = r; }
  std::optional<Reachability> ReachabilityOverride() const { return override_; }

  WebClient& Client() { return client_; }
  void BeginFrame() override { client_.Pump(); }

 private:
  WebRequest Start(const std::string& url, WebRequestKind kind, const std::string& dest);

  WebClient client_;
  std::optional<Reachability> override_;
  Reachability detected_ = Reachability::None;
  std::chrono::steady_clock::time_point detected_at_{};
  bool detected_once_ = false;
};

// The limits the keys above describe (also for tools that run a WebClient on their own).
WebLimits ReadWebLimits(const Settings& settings, Logger& log);

}  // namespace kr
