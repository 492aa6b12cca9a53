/*
 * Answers the caller's questions from the state shared with the client, which does the actual work
 * in its Pump(). Handles change that state in just two ways: Cancel() sets a flag and OnDone()
 * adds a callback. An empty handle has no state and reads as a finished, failed request, so code
 * that waits on it does not hang.
 */
#include "engine/net/web_request.h"

#include "engine/net/web_request_state.h"

namespace kr {

namespace {
// Accessors return references, so the fallbacks for an empty handle need to outlive the call.
const std::string kEmpty;
const std::string kNoRequest = "no request";
}  // namespace

WebRequest::WebRequest(std::shared_ptr<WebRequestState> s) : s_(std::move(s)) {}

bool WebRequest::Done() const { return !s_ || s_->status != WebRequestStatus::Pending; }
bool WebRequest::Succeeded() const { return s_ && s_->status == WebRequestStatus::Succeeded; }
WebRequestStatus WebRequest::Status() const { return s_ ? s_->status : WebRequestStatus::Failed; }
WebRequestKind WebRequest::Kind() const { return s_ ? s_->kind : WebRequestKind::Text; }
const std::string& WebRequest::Url() const { return s_ ? s_->url : kEmpty; }
long WebRequest::HttpStatus() const { return s_ ? s_->httpStatus : 0; }
const std::string& WebRequest::Error() const { return s_ ? s_->error : kNoRequest; }
const std::string& WebRequest::Text() const { return s_ ? s_->body : kEmpty; }

std::span<const std::uint8_t> WebRequest::Bytes() const {
  if (!s_) return {};
  return {reinterpret_cast<const std::uint8_t*>(s_->body.data()), s_->body.size()};
}

// The status check keeps an unfinished or failed request from handing out a picture.
TexturePtr WebRequest::Image() const { return Succeeded() ? s_->image : nullptr; }
const std::string& WebRequest::FilePath() const { return s_ ? s_->filePath : kEmpty; }
std::size_t WebRequest::BytesReceived() const { return s_ ? s_->received : 0; }

void WebRequest::Cancel() {
  // Only asks: the status stays Pending until the client sees the flag in Pump().
  if (s_ && s_->status == WebRequestStatus::Pending) s_->cancelRequested = true;
}

void WebRequest::OnDone(std::function<void(const WebRequest&)> f) {
  if (!f) return;
  if (Done()) {
    f(*this);
    return;
  }
  // `s_` cannot be null here, because Done() is true for an empty handle.
  s_->onDone.push_back(std::move(f));
}

void WebRequest::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& w = h.promise().Wait();
  // Clears what an earlier wait left behind before setting up this one.
  w = {};
  w.kind = RoutineWait::Kind::Until;
  // The state, not the handle: the routine may outlive every other copy of it.
  w.pred = [s = s_] { return !s || s->status != WebRequestStatus::Pending; };
}

const char* WebRequestKindName(WebRequestKind k) {
  switch (k) {
    case WebRequestKind::Text: return "text";
    case WebRequestKind::Bytes: return "bytes";
    case WebRequestKind::Image: return "image";
    case WebRequestKind::File: return "file";
  }
  return "?";
}

}  // namespace kr
