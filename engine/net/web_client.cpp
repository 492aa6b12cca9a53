/*
 * Turns each GET into a shared state that a caller's handle watches and that Pump() settles.
 * Start() checks the URL and puts the state in one of three places: refused, served (body already
 * read from the content) or active (a curl transfer). Pump() reports the first two, drops
 * cancelled transfers, lets curl move the rest, has Finish() judge those that ended, and runs
 * callbacks last. While curl works, OnBody() fills either the state's body or a temporary file.
 * Errors found in Start() also wait for Pump(), so a caller can attach callbacks to the returned
 * handle first.
 */
#include "engine/net/web_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/content_files.h"
#include "engine/core/log.h"
#include "engine/net/curl_library.h"
#include "engine/net/image_decode.h"
#include "engine/net/web_request_state.h"

namespace kr {

namespace {

std::string SchemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string Seconds(double s) {
  std::ostringstream o;
  o << s << " s";
  return o.str();
}

// Never returns less than 1 ms, because curl takes a timeout of 0 as "use the default" or "no
// limit". Millis(10) is 10000, while Millis(0) and negative values give 1.
long Millis(double seconds) { return long(std::lround(std::max(0.001, seconds) * 1000.0)); }

// "file:///a/b%20c" -> "/a/b c"; empty when the URL names another host.
std::string FileUrlPath(const std::string& url) {
  std::string rest = url.substr(url.find(':') + 1);
  if (rest.rfind("//", 0) != 0) return {};
  rest = rest.substr(2);
  // "localhost/" has ten characters; cutting nine keeps the slash that starts the path.
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  if (rest.empty() || rest[0] != '/') return {};
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // An escape needs two hex digits after the percent sign; anything else, such as "100%" at the
    // end, is copied as it stands. In "/a/b%20c" the sign is at index 4, "20" in base 16 is 32, a
    // space, and skipping two more characters continues at "c".
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      out += char(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      // A query or fragment is not part of the file's path. An escaped "%3F" was decoded above and
      // stays in the name.
      break;
    } else {
      out += rest[i];
    }
  }
  return out;
}

// Decodes an image response into the request's picture (which keeps the file and frees the decoded
// pixels until drawn: a page may fetch several pictures and show one); the body goes.
void TakeImage(WebRequestState& s, std::string& reason) {
  auto tex = std::make_shared<Texture>();
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(s.body.data()), s.body.size());
  // On failure the state keeps its body and gets no image; the caller turns `reason` into the
  // request's error.
  if (!DecodeImage(bytes, *tex, reason)) return;
  tex->name = s.url;
  // Must come after DecodeImage, since `bytes` points into s.body and the move takes that storage
  // away.
  tex->KeepImageFile(std::make_shared<const std::string>(std::move(s.body)));
  tex->DropPixels();
  s.image = std::move(tex);
  std::string().swap(s.body);
}

}  // namespace

int RemoveLeftoverDownloads(const std::string& folder, Logger& log) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  // Matches the names mkstemp makes from the template in Start(): a non-empty name, the 6
  // characters ".part-", then 6 letters or digits. "a.bin.part-Ab12Cd" has the marker at 5 and a
  // length of 5 + 6 + 6 = 17, so it matches; "a.bin.part-1" does not.
  auto isTemp = [](const std::string& name) {
    std::size_t at = name.rfind(".part-");
    if (at == std::string::npos || at == 0 || name.size() != at + 6 + 6) return false;
    return std::all_of(name.begin() + long(at) + 6, name.end(), [](unsigned char c) { return std::isalnum(c); });
  };
  // Paths are collected first and removed afterwards, so the folder tree does not change under the
  // iterator.
  std::vector<fs::path> doomed;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fec;
    // is_regular_file follows links, so the separate symlink test is what keeps a link to a
    // regular file from being removed.
    if (it->is_regular_file(fec) && !it->is_symlink(fec) && isTemp(it->path().filename().string()))
      doomed.push_back(it->path());
  }
  int removed = 0;
  for (const auto& p : doomed) {
    std::error_code rec;
    // remove() returns false without an error when the file is already gone; that case is neither
    // counted nor logged.
    if (fs::remove(p, rec)) {
      ++removed;
      log.Info("net: removed the unfinished download " + p.string());
    } else if (rec) {
      log.Warning("net: cannot remove the unfinished download " + p.string() + ": " + rec.message());
    }
  }
  return removed;
}

// One request in curl's hands. Curl holds raw pointers to this object (for OnBody, the error
// buffer and the private pointer), so it must stay at one address until its easy handle is cleaned
// up; `active` therefore stores unique_ptrs, which can shift without moving the object. `limits`
// is a copy, so a later SetLimits leaves a started transfer alone.
struct Transfer {
  std::shared_ptr<WebRequestState> state;
  CURL* easy = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
  WebLimits limits;
  // Set by OnBody before it stops the transfer, because curl reports the same write error for a
  // full body and a failed disk write.
  bool overCap = false;
  // File kind: the body goes to `tempPath` until the request is whole.
  std::string tempPath;
  int fd = -1;
  std::string writeError;

  // Can be called repeatedly and for any kind, since both members are reset after use. Finish()
  // clears `tempPath` after a successful rename, so there is nothing left to unlink. There is no
  // destructor that does this: each path that gives up a transfer has to call it.
  void DropTemp() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    tempPath.clear();
  }
};

namespace {

// Called by curl from within curl_multi_perform, any number of times per body. A body of exactly
// maxBodyBytes passes; the piece that would go past it is dropped whole.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->state->received + n > t->limits.maxBodyBytes) {
    t->overCap = true;
    return 0;  // anything but n makes curl stop with CURLE_WRITE_ERROR
  }
  if (t->state->kind == WebRequestKind::File) {
    size_t done = 0;
    // write() may take only part of the data or be interrupted by a signal, so it is repeated from
    // where it stopped.
    while (done < n) {
      ssize_t w = ::write(t->fd, data + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        t->writeError = "cannot write " + t->tempPath + ": " + std::strerror(errno);
        return 0;
      }
      done += size_t(w);
    }
  } else {
    t->state->body.append(data, n);
  }
  t->state->received += n;
  return n;
}

}  // namespace

// A request waits in exactly one of `active`, `refused` and `served` until Pump() delivers it.
struct WebClient::Impl {
  Logger& log;
  WebLimits limits;
  CURLM* multi = nullptr;  // made by the first request that goes to curl
  std::vector<std::unique_ptr<Transfer>> active;
  std::vector<std::shared_ptr<WebRequestState>> refused;  // fail at the next pump
  std::vector<std::shared_ptr<WebRequestState>> served;   // read from the content, delivered at the next pump
  const ContentFiles* content = nullptr;

  Impl(Logger& l, WebLimits lim) : log(l), limits(lim) {}

  WebRequest Start(const std::string& url, WebRequestKind kind, const std::string& dest);
  // `reason` may be s.error itself, as when Pump() reports a refusal. That works because the new
  // message is built completely before it is assigned.
  void Fail(WebRequestState& s, const std::string& reason) {
    s.status = WebRequestStatus::Failed;
    s.error = "GET " + s.url + ": " + reason;
    log.Info(s.error);
  }
  void Finish(Transfer& t, CURLcode rc);
  // A file URL inside a content archive: the body comes from the archive; `error` holds why not.
  void Deliver(WebRequestState& s);
  void WriteDownload(WebRequestState& s, std::string& reason);
};

// curl is set up by the first request that goes to it (Impl::Start).
WebClient::WebClient(Logger& log, WebLimits limits) : impl_(std::make_unique<Impl>(log, limits)) {}

// Handles can outlive the client, so the states are settled here, and clearing the callbacks
// releases what they captured. Easy handles leave the multi handle before it is cleaned up, and
// the global cleanup comes last, matching the init in Start().
WebClient::~WebClient() {
  for (auto& t : impl_->active) {
    curl_multi_remove_handle(impl_->multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->DropTemp();
    t->state->status = WebRequestStatus::Cancelled;
    t->state->error = "GET " + t->state->url + ": abandoned at shutdown";
    t->state->onDone.clear();
  }
  for (auto& s : impl_->refused) {
    s->status = WebRequestStatus::Cancelled;
    s->onDone.clear();
  }
  if (impl_->multi) {
    curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
  }
}

WebRequest WebClient::GetText(const std::string& url) { return impl_->Start(url, WebRequestKind::Text, {}); }
WebRequest WebClient::GetBytes(const std::string& url) { return impl_->Start(url, WebRequestKind::Bytes, {}); }
WebRequest WebClient::GetImage(const std::string& url) { return impl_->Start(url, WebRequestKind::Image, {}); }
WebRequest WebClient::Download(const std::string& url, const std::string& destPath) {
  return impl_->Start(url, WebRequestKind::File, destPath);
}

WebRequest WebClient::Refuse(const std::string& url, WebRequestKind kind, const std::string& reason) {
  auto s = std::make_shared<WebRequestState>();
  s->url = url;
  s->kind = kind;
  s->error = reason;  // turned into the full message when delivered
  impl_->refused.push_back(s);
  return WebRequest(s);
}

// Always returns a valid handle that is still Pending. Failures go through `refuse`, which parks
// the bare reason in `error` until Pump() builds the full message and logs it.
WebRequest WebClient::Impl::Start(const std::string& url, WebRequestKind kind, const std::string& dest) {
  auto s = std::make_shared<WebRequestState>();
  s->url = url;
  s->kind = kind;
  s->filePath = dest;
  auto refuse = [&](const std::string& reason) {
    s->error = reason;
    refused.push_back(s);
    return WebRequest(s);
  };

  const std::string scheme = SchemeOf(url);
  if (scheme != "http" && scheme != "https" && scheme != "file")
    return refuse("only http, https and file URLs are fetched");

  // A file inside the content root comes through the content layer: a content archive is no
  // folder curl could read, and in a content folder it spares loading curl for the bundled
  // configuration server that every start reads. From a content folder, downloads and what the
  // folder does not hold as a file go to curl as they always did (its streamed, flushed download
  // and its error for a missing file).
  if (scheme == "file" && content) {
    const std::string path = FileUrlPath(url);
    std::error_code ec;
    // With an archive, every kind of request may be served from the content. With a folder, a text
    // request for an existing file is, while a download or a missing file falls through to curl.
    const bool fromContent = std::string_view(content->Kind()) == "archive" ||
                             (kind != WebRequestKind::File && std::filesystem::is_regular_file(path, ec));
    if (!path.empty() && content->Holds(path) && fromContent) {
      if (kind == WebRequestKind::File && dest.empty()) return refuse("no destination file");
      std::string error;
      if (!content->Read(path, s->body, error)) return refuse(error);
      // Content reads bypass OnBody, so the size limit is applied here, once the body is in
      // memory.
      if (s->body.size() > limits.maxBodyBytes) {
        std::string().swap(s->body);
        return refuse("body exceeds the limit of " + std::to_string(limits.maxBodyBytes) + " bytes");
      }
      s->received = s->body.size();
      served.push_back(s);
      return WebRequest(s);
    }
  }

  auto t = std::make_unique<Transfer>();
  t->state = s;
  t->limits = limits;
  if (kind == WebRequestKind::File) {
    if (dest.empty()) return refuse("no destination file");
    // The temporary file sits in the destination's own folder so that the later rename stays
    // within one file system and replaces the target in one step. mkstemp writes the six
    // characters into its argument, hence the writable, null-terminated copy.
    std::string tmpl = dest + ".part-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) return refuse("cannot create a temporary file beside " + dest + ": " + std::strerror(errno));
    t->fd = fd;
    t->tempPath = buf.data();
  }

  // Has to succeed before any other curl call. From here on, each early return drops the temporary
  // file made above.
  if (std::string why; !LoadCurl(why)) {
    t->DropTemp();
    return refuse(why);
  }
  if (!multi) {
    // Reference counted and thread safe in the libcurl we build against (7.84 and later).
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  CURL* e = curl_easy_init();
  if (!e) {
    t->DropTemp();
    return refuse("cannot start a transfer (out of memory)");
  }
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A request may begin with a file URL, but a web server's answer cannot redirect to one.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for its timeouts, since signals affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(limits.totalTimeoutSeconds));
  // Lets curl stop early when the server announces too large a size; OnBody covers bodies whose
  // size is not known beforehand.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "kickramp");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (CURLMcode mc = curl_multi_add_handle(multi, e); mc != CURLM_OK) {
    curl_easy_cleanup(e);
    t->DropTemp();
    return refuse(std::string("cannot start a transfer: ") + curl_multi_strerror(mc));
  }
  // Nothing is sent yet: the transfer first moves in the next Pump().
  active.push_back(std::move(t));
  return WebRequest(s);
}

// Runs while the easy handle still exists, as it reads the HTTP status from it. The causes are
// tested from specific to general: overCap and writeError come before `rc`, which would only say
// that writing failed. File URLs leave `code` at 0 and so pass the HTTP test.
void WebClient::Impl::Finish(Transfer& t, CURLcode rc) {
  WebRequestState& s = *t.state;
  long code = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
  s.httpStatus = code;

  std::string reason;
  const std::string limitText = "the limit of " + std::to_string(t.limits.maxBodyBytes) + " bytes";
  if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
    reason = "body exceeds " + limitText;
  } else if (!t.writeError.empty()) {
    reason = t.writeError;
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    reason = std::string(t.errbuf[0] ? t.errbuf : "timed out") + " (limits: connect " +
             Seconds(t.limits.connectTimeoutSeconds) + ", total " + Seconds(t.limits.totalTimeoutSeconds) + ")";
  } else if (rc != CURLE_OK) {
    reason = t.errbuf[0] ? t.errbuf : curl_easy_strerror(rc);
  } else if (code >= 400) {
    reason = "HTTP " + std::to_string(code);
  }

  if (reason.empty() && s.kind == WebRequestKind::Image) TakeImage(s, reason);
  if (reason.empty() && s.kind == WebRequestKind::File) {
    // Flushing to disk before the rename keeps a crash from leaving the destination's name on
    // incomplete data.
    if (::fsync(t.fd) != 0 || ::close(t.fd) != 0) {
      reason = "cannot write " + t.tempPath + ": " + std::strerror(errno);
    } else {
      // The number may be reused by another open file, so DropTemp must not close it again.
      t.fd = -1;
      if (std::rename(t.tempPath.c_str(), s.filePath.c_str()) != 0)
        reason = "cannot move " + t.tempPath + " to " + s.filePath + ": " + std::strerror(errno);
      else
        t.tempPath.clear();
    }
  }

  if (reason.empty()) {
    s.status = WebRequestStatus::Succeeded;
  } else {
    t.DropTemp();
    Fail(s, reason);
  }
}

// Download from the content: the body is already in memory, so it is written in one go to a
// sibling file and renamed over the destination. The body is released on success and failure
// alike.
void WebClient::Impl::WriteDownload(WebRequestState& s, std::string& reason) {
  const std::string temp = s.filePath + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    reason = "cannot create " + temp + ": " + std::strerror(errno);
    return;
  }
  const bool written = std::fwrite(s.body.data(), 1, s.body.size(), f) == s.body.size();
  // fclose runs even after a short write, so the file is closed in either case. It also flushes
  // buffered data, so a full disk may show only here.
  if (std::fclose(f) != 0 || !written) {
    reason = "cannot write " + temp + ": " + std::strerror(errno);
  } else if (std::rename(temp.c_str(), s.filePath.c_str()) != 0) {
    reason = "cannot move " + temp + " to " + s.filePath + ": " + std::strerror(errno);
  }
  if (!reason.empty()) ::unlink(temp.c_str());
  std::string().swap(s.body);
}

// Text and bytes need no work, as Start() already placed the body in the state.
void WebClient::Impl::Deliver(WebRequestState& s) {
  std::string reason;
  if (s.kind == WebRequestKind::Image) {
    TakeImage(s, reason);
  } else if (s.kind == WebRequestKind::File) {
    WriteDownload(s, reason);
  }
  if (reason.empty()) s.status = WebRequestStatus::Succeeded;
  else Fail(s, reason);
}

void WebClient::SetContent(const ContentFiles* content) { impl_->content = content; }

void WebClient::Pump() {
  Impl& m = *impl_;
  // Keeps the states alive until their callbacks have run, after the lists and transfers have let
  // go of them.
  std::vector<std::shared_ptr<WebRequestState>> delivered;

  for (auto& s : m.refused) {
    if (s->cancelRequested) {
      s->status = WebRequestStatus::Cancelled;
      s->error = "GET " + s->url + ": cancelled";
    } else {
      m.Fail(*s, s->error);
    }
    delivered.push_back(s);
  }
  m.refused.clear();
  for (auto& s : m.served) {
    if (s->cancelRequested) {
      s->status = WebRequestStatus::Cancelled;
      s->error = "GET " + s->url + ": cancelled";
    } else {
      m.Deliver(*s);
    }
    delivered.push_back(s);
  }
  m.served.clear();

  // Takes the state before erasing, because the erase destroys the Transfer; `t` must not be used
  // afterwards.
  auto retire = [&](Transfer* t) {
    curl_multi_remove_handle(m.multi, t->easy);
    curl_easy_cleanup(t->easy);
    delivered.push_back(t->state);
    auto it = std::find_if(m.active.begin(), m.active.end(), [&](auto& p) { return p.get() == t; });
    m.active.erase(it);
  };

  // `i` advances only past kept transfers, as retire() shifts the next one into the current slot.
  for (std::size_t i = 0; i < m.active.size();) {
    Transfer* t = m.active[i].get();
    if (!t->state->cancelRequested) {
      ++i;
      continue;
    }
    t->DropTemp();
    t->state->status = WebRequestStatus::Cancelled;
    t->state->error = "GET " + t->state->url + ": cancelled";
    retire(t);
  }

  if (!m.active.empty()) {
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      // The result is read before retire(), since removing the easy handle invalidates `msg`.
      m.Finish(*t, msg->data.result);
      retire(t);
    }
  }

  // Callbacks last: they may start new requests or cancel others.
  for (auto& s : delivered) {
    // Moved out so that captures are released after the run, even when a callback holds a handle
    // to its own request. Requests started by a callback wait for the next Pump().
    auto callbacks = std::move(s->onDone);
    s->onDone.clear();
    WebRequest handle(s);
    for (auto& f : callbacks) f(handle);
  }
}

void WebClient::Wait(int timeoutMs) {
  // Refused and served requests are ready for the next Pump(), so there is nothing to wait for.
  // With no transfer active, `multi` may still be null.
  if (impl_->active.empty() || !impl_->refused.empty() || !impl_->served.empty()) return;
  curl_multi_poll(impl_->multi, nullptr, 0, timeoutMs, nullptr);
}

std::size_t WebClient::Pending() const {
  return impl_->active.size() + impl_->refused.size() + impl_->served.size();
}

void WebClient::SetLimits(const WebLimits& limits) { impl_->limits = limits; }
const WebLimits& WebClient::Limits() const { return impl_->limits; }

}  // namespace kr
