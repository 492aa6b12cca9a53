// The definitions follow curl's own declarations (curl/curl.h), so a signature that differs does not
// compile; a curl function the client starts to call needs its line here, or the link fails.
// curl_easy_setopt's and curl_easy_getinfo's one variable argument is read by the type curl
// encodes in the option's number, as curl itself reads it.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "engine/core/system_library.h"
#include "engine/net/curl_library.h"

// CURLoption and CURLINFO are enums of int width, so va_start after them is well defined; clang
// warns on any enum there, whatever its width.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace kr {

namespace {

constexpr const char* kCurlLibrary = KR_CURL_SONAME;

const SystemLibrary& Library() {
  static const SystemLibrary library(kCurlLibrary, "libcurl");
  return library;
}

}  // namespace

bool LoadCurl(std::string& error) {
  if (Library().Loaded()) return true;
  error = Library().Error();
  return false;
}

}  // namespace kr

#define KR_CURL_FORWARD(name) static const auto f = kr::Library().Resolve<decltype(&name)>(#name)

void curl_easy_cleanup(CURL* curl) {
  KR_CURL_FORWARD(curl_easy_cleanup);
  if (f) f(curl);
}

CURL* curl_easy_init(void) {
  KR_CURL_FORWARD(curl_easy_init);
  return f ? f() : nullptr;
}

const char* curl_easy_strerror(CURLcode code) {
  KR_CURL_FORWARD(curl_easy_strerror);
  return f ? f(code) : "libcurl is not loaded";
}

void curl_global_cleanup(void) {
  KR_CURL_FORWARD(curl_global_cleanup);
  if (f) f();
}

CURLcode curl_global_init(long flags) {
  KR_CURL_FORWARD(curl_global_init);
  return f ? f(flags) : CURLE_FAILED_INIT;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  KR_CURL_FORWARD(curl_multi_add_handle);
  return f ? f(multi, easy) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  KR_CURL_FORWARD(curl_multi_cleanup);
  return f ? f(multi) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  KR_CURL_FORWARD(curl_multi_info_read);
  return f ? f(multi, queued) : nullptr;
}

CURLM* curl_multi_init(void) {
  KR_CURL_FORWARD(curl_multi_init);
  return f ? f() : nullptr;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  KR_CURL_FORWARD(curl_multi_perform);
  return f ? f(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ret) {
  KR_CURL_FORWARD(curl_multi_poll);
  return f ? f(multi, extra, extraCount, timeoutMs, ret) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  KR_CURL_FORWARD(curl_multi_remove_handle);
  return f ? f(multi, easy) : CURLM_INTERNAL_ERROR;
}

const char* curl_multi_strerror(CURLMcode code) {
  KR_CURL_FORWARD(curl_multi_strerror);
  return f ? f(code) : "libcurl is not loaded";
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  KR_CURL_FORWARD(curl_easy_setopt);
  if (!f) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    rc = f(curl, option, va_arg(ap, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    rc = f(curl, option, va_arg(ap, curl_off_t));
  } else {
    rc = f(curl, option, va_arg(ap, void*));  // objects, strings, callbacks, blobs
  }
  va_end(ap);
  return rc;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  KR_CURL_FORWARD(curl_easy_getinfo);
  if (!f) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, info);
  CURLcode rc = f(curl, info, va_arg(ap, void*));  // every query writes through one pointer
  va_end(ap);
  return rc;
}
