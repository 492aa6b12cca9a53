/*
 * Decides whether a link may be opened and shortens links for log lines. CheckLink runs its tests
 * in order and returns at the first failure with a reason; `allowed` turns true only after the
 * last one.
 */
#include "engine/host/link_policy.h"

#include <cctype>

namespace kr {

LinkCheck CheckLink(std::string_view url) {
  LinkCheck c;
  if (url.empty()) {
    c.reason = "empty link";
    return c;
  }
  // Exactly 8192 bytes still pass; 8193 are refused.
  if (url.size() > kMaxLinkBytes) {
    c.reason = "longer than 8 KiB (" + std::to_string(url.size()) + " bytes)";
    return c;
  }
  for (std::size_t i = 0; i < url.size(); ++i) {
    // Without the cast, bytes of UTF-8 text above 0x7f could be negative and count as control
    // characters.
    unsigned char ch = static_cast<unsigned char>(url[i]);
    if (ch < 0x20 || ch == 0x7f) {
      c.reason = "control character at offset " + std::to_string(i);
      return c;
    }
  }
  // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  std::size_t colon = url.find(':');
  // colon > 0 also guarantees that url[0] exists and belongs to the scheme.
  bool schemeOk = colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  for (std::size_t i = 0; schemeOk && i < colon; ++i) {
    unsigned char ch = static_cast<unsigned char>(url[i]);
    schemeOk = std::isalnum(ch) || ch == '+' || ch == '-' || ch == '.';
  }
  if (!schemeOk) {
    c.reason = "no scheme";
    return c;
  }
  for (std::size_t i = 0; i < colon; ++i) c.scheme += char(std::tolower(static_cast<unsigned char>(url[i])));
  if (c.scheme != "market" && c.scheme != "http" && c.scheme != "https") {
    c.reason = "scheme \"" + c.scheme + "\" is not allowed (market, http, https)";
    return c;
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") {
    c.reason = "no \"//\" after \"" + c.scheme + ":\"";
    return c;
  }
  if (rest.size() == 2) {
    c.reason = "nothing after \"" + c.scheme + "://\"";
    return c;
  }
  c.allowed = true;
  return c;
}

std::string LinkForLog(std::string_view url) {
  constexpr std::size_t kShown = 200;
  if (url.size() <= kShown) return std::string(url);
  return std::string(url.substr(0, kShown)) + "... (" + std::to_string(url.size()) + " bytes)";
}

}  // namespace kr
