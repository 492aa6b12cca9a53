// WebRequest: the caller's handle to one GET (text, bytes, an image or a file download).
//
// Requests are asynchronous. They progress and complete only when their WebClient is pumped (the
// Net service does it in BeginFrame), so the result, the status and the OnDone callbacks are always
// seen on the main loop. A handle is a cheap shared reference: copies see the same request, and
// dropping every handle does not cancel it (call Cancel()).
//
// From a timed routine:
//   WebRequest r = co_await net.GetText(url);   // resumes in the frame the request completed
//   if (!r.Succeeded()) Log().Warning(r.Error());
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/routine.h"
#include "engine/surface/texture.h"

namespace kr {

enum class WebRequestKind { Text, Bytes, Image, File };
enum class WebRequestStatus { Pending, Succeeded, Failed, Cancelled };

struct WebRequestState;  // internal to engine/net

class WebRequest {
 public:
  // An empty handle: Done(), not Succeeded(), Error() says there is no request.
  WebRequest() = default;
  explicit WebRequest(std::shared_ptr<WebRequestState> s);

  bool Valid() const { return s_ != nullptr; }
  bool Done() const;
  bool Succeeded() const;
  WebRequestStatus Status() const;
  WebRequestKind Kind() const;
  const std::string& Url() const;

  // HTTP status of the final answer; 0 for file URLs and for requests that got no answer.
  long HttpStatus() const;
  // Empty unless failed or cancelled: "GET <url>: <reason>".
  const std::string& Error() const;

  // The body (Text and Bytes kinds; empty for the others). Owned by the request.
  const std::string& Text() const;
  std::span<const std::uint8_t> Bytes() const;
  // Image kind: the decoded RGBA8 picture, named after the URL; null unless succeeded.
  TexturePtr Image() const;
  // File kind: where the body was written (only once it was complete).
  const std::string& FilePath() const;
  // Body bytes received so far (progress of a running request).
  std::size_t BytesReceived() const;

  // Stops a pending request: it completes as Cancelled at the next pump, its callbacks run then.
  // No effect once done.
  void Cancel();
  // Runs `f` on the main loop when the request completes (at once when it already has). Callbacks
  // must not outlive what they capture: guard components with a Ref.
  void OnDone(std::function<void(const WebRequest&)> f);

  // co_await support: resumes the routine after the pump that completed the request.
  bool await_ready() const noexcept { return Done(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  WebRequest await_resume() const { return *this; }

 private:
  std::shared_ptr<WebRequestState> s_;
};

const char* WebRequestKindName(WebRequestKind k);

}  // namespace kr
