// WebClient: runs GET requests over http, https and file URLs on libcurl's multi interface,
// without threads: nothing happens between calls of Pump(), and every completion (status, body,
// decoded image, OnDone callbacks) is delivered inside Pump(), on the caller's thread. libcurl is
// loaded by the first request that needs it; when it cannot be, that request fails saying why.
//
// A request fails, with an error naming the URL and the reason, when it cannot connect within the
// connect limit, is not finished within the total limit, gets an HTTP status of 400 or more, its
// body grows past the size limit, the answer is cut short, or (images) the body is not a PNG or
// JPEG that decodes. Redirects are followed (at most 5, to http and https only).
//
// Usable on its own (tools, tests); the game reaches it through the Net service.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/web_request.h"

namespace kr {

class ContentFiles;
class Logger;

struct WebLimits {
  double connectTimeoutSeconds = 10;  // to establish the connection
  double totalTimeoutSeconds = 30;    // for the whole request, connect included
  std::size_t maxBodyBytes = std::size_t(64) << 20;
};

// Removes what downloads killed midway left in `folder` and below: their temporary files, named
// after the destination followed by ".part-" and six characters. A running client removes its own
// on failure; these are from a run that ended without that chance. Each removal is logged; returns
// how many were removed.
int RemoveLeftoverDownloads(const std::string& folder, Logger& log);

class WebClient {
 public:
  // `log` must outlive the client; failed requests are logged there at information level.
  explicit WebClient(Logger& log, WebLimits limits = {});
  // Abandons requests still running: they end Cancelled without running their callbacks, and
  // partial downloads are removed.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  WebRequest GetText(const std::string& url);
  WebRequest GetBytes(const std::string& url);
  WebRequest GetImage(const std::string& url);
  // Streams the body to a temporary file beside `destPath` and renames it into place only when the
  // request succeeded, so `destPath` is either absent, its old content, or the whole new body.
  // The folder of `destPath` must exist.
  WebRequest Download(const std::string& url, const std::string& destPath);
  // A request that is not started and fails with `reason` at the next pump (the caller knows it
  // cannot succeed, for example while offline).
  WebRequest Refuse(const std::string& url, WebRequestKind kind, const std::string& reason);

  // Advances every transfer without blocking and delivers the completions.
  void Pump();
  // Blocks until a transfer has something to do or `timeoutMs` passed (tools and tests; the game
  // never blocks its frame).
  void Wait(int timeoutMs);
  // Requests started and not yet delivered.
  std::size_t Pending() const;

  // File URLs of files inside the content root are read through `content` (a content archive is
  // no folder curl could read); null for plain file URLs only. `content` must outlive the client.
  void SetContent(const ContentFiles* content);

  // Applies to requests started afterwards.
  void SetLimits(const WebLimits& limits);
  const WebLimits& Limits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
