/*
 * Gates web requests on reachability and builds the client's limits from settings. Each public
 * request method goes through Start, which either has the client refuse the request or passes it
 * to the matching client call. Reachability comes from the override if there is one, else from a
 * cached interface scan.
 */
#include "engine/net/net.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace kr {

namespace {
std::string Num(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}
}  // namespace

WebLimits ReadWebLimits(const Settings& settings, Logger& log) {
  WebLimits l;
  // The default passed in is the value WebLimits already holds, so a rejected setting leaves the
  // limit as it was. NaN also fails `v > 0` and falls back.
  auto positive = [&](const char* key, double def) {
    double v = settings.GetFloat(key, def);
    if (v > 0) return v;
    log.Warning(std::string("settings: ") + key + " must be above 0 seconds, got " + Num(v) + "; using " + Num(def));
    return def;
  };
  l.connectTimeoutSeconds = positive("net.connect_timeout_s", l.connectTimeoutSeconds);
  l.totalTimeoutSeconds = positive("net.total_timeout_s", l.totalTimeoutSeconds);
  long long cap = settings.GetInt("net.max_body_bytes", (long long)l.maxBodyBytes);
  if (cap > 0)
    l.maxBodyBytes = std::size_t(cap);
  else
    log.Warning("settings: net.max_body_bytes must be above 0, got " + std::to_string(cap) + "; using " +
                std::to_string(l.maxBodyBytes));
  return l;
}

Net::Net(const Settings& settings, Logger& log) : client_(log, ReadWebLimits(settings, log)) {
  std::string mode = settings.GetString("net.reachability", "auto");
  // "auto" is tested first because ParseReachability does not know it. An unknown name leaves the
  // override empty, which means detection.
  if (mode != "auto") {
    override_ = ParseReachability(mode);
    if (!override_)
      log.Warning("settings: net.reachability \"" + mode +
                  "\" is not one of \"auto\", \"none\", \"lan\", \"carrier\"; using \"auto\"");
  }
}

Reachability Net::GetReachability() {
  if (override_) return *override_;
  auto now = std::chrono::steady_clock::now();
  // The flag forces the first scan whatever the clock reads. After a scan at 5.0 s, a call at 5.9
  // s returns the cached result and one at 6.0 s scans again.
  if (!detected_once_ || now - detected_at_ >= std::chrono::seconds(1)) {
    detected_ = ClassifyInterfaces(ListNetworkInterfaces());
    detected_at_ = now;
    detected_once_ = true;
  }
  return detected_;
}

WebRequest Net::Start(const std::string& url, WebRequestKind kind, const std::string& dest) {
  // Reachability is checked only here, when the request starts.
  if (GetReachability() == Reachability::None) return client_.Refuse(url, kind, "offline (no network is reachable)");
  switch (kind) {
    case WebRequestKind::Text: return client_.GetText(url);
    case WebRequestKind::Bytes: return client_.GetBytes(url);
    case WebRequestKind::Image: return client_.GetImage(url);
    case WebRequestKind::File: return client_.Download(url, dest);
  }
  return {};
}

WebRequest Net::GetText(const std::string& url) { return Start(url, WebRequestKind::Text, {}); }
WebRequest Net::GetBytes(const std::string& url) { return Start(url, WebRequestKind::Bytes, {}); }
WebRequest Net::GetImage(const std::string& url) { return Start(url, WebRequestKind::Image, {}); }
WebRequest Net::Download(const std::string& url, const std::string& destPath) {
  return Start(url, WebRequestKind::File, destPath);
}

}  // namespace kr
