/*
 * Resolves media addresses found in a configuration document against that document's own address,
 * and builds file URLs from paths. ResolveMediaUrl first makes the reference absolute and only
 * then checks the scheme of the result, so relative and absolute references pass the same test. A
 * refusal gives an empty address together with a reason.
 */
#include "game/config/media_url.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kickramp {

namespace {

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Length of "scheme:" at the front of `s`, 0 when there is none.
std::size_t SchemeLength(std::string_view s) {
  // A scheme must begin with a letter, so "1a:b" has none.
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return 0;
  std::size_t i = 1;
  while (i < s.size() && IsSchemeChar(s[i])) ++i;
  return i < s.size() && s[i] == ':' ? i + 1 : 0;
}

// RFC 3986 5.2.4 on a path that starts with "/": "." and ".." segments go, ".." never above "/".
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> out;
  bool trailingSlash = false;
  std::size_t start = 1;
  // The loop also runs when start equals the size: after "/a/" it pushes one empty segment, which
  // restores the final slash when the path is rebuilt.
  while (start <= path.size()) {
    std::size_t cut = path.find('/', start);
    if (cut == std::string_view::npos) cut = path.size();
    const std::string_view seg = path.substr(start, cut - start);
    const bool last = cut == path.size();
    if (seg == ".") {
      trailingSlash = last;
    } else if (seg == "..") {
      if (!out.empty()) out.pop_back();
      // A dot segment at the end names a folder, so "/a/b/.." must become "/a/" and not "/a".
      trailingSlash = last;
    } else {
      out.push_back(seg);
      trailingSlash = false;
    }
    start = cut + 1;
  }
  std::string s;
  for (const auto& seg : out) {
    s += '/';
    s += seg;
  }
  if (trailingSlash || s.empty()) s += '/';
  return s;
}

}  // namespace

std::string UrlScheme(std::string_view url) {
  const std::size_t n = SchemeLength(url);
  std::string s;
  // Stops before the colon that SchemeLength counts; with no scheme n is 0 and the result is
  // empty.
  for (std::size_t i = 0; i + 1 < n; ++i) s += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  return s;
}

std::string ResolveMediaUrl(std::string_view documentUrl, std::string_view reference, std::string& refusal) {
  refusal.clear();
  // An empty reference gives "" with no refusal, which lets the caller tell a blank entry from a
  // refused one.
  if (reference.empty()) return {};
  const std::string docScheme = UrlScheme(documentUrl);
  std::string resolved;
  if (SchemeLength(reference) > 0) {
    resolved = std::string(reference);
  } else {
    if (docScheme.empty()) {
      refusal = "a relative address needs a document with an absolute address";
      return {};
    }
    // The document's origin ("scheme://authority") and path without its query or fragment.
    const std::size_t afterScheme = docScheme.size() + 1;
    std::string_view rest = documentUrl.substr(afterScheme);
    std::string origin(documentUrl.substr(0, afterScheme));
    if (rest.substr(0, 2) == "//") {
      const std::size_t slash = rest.find('/', 2);
      const std::size_t end = slash == std::string_view::npos ? rest.size() : slash;
      origin += rest.substr(0, end);
      rest = rest.substr(end);
    }
    // A slash inside the document's query must not be taken for a folder boundary by the rfind
    // below.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // A reference such as "//cdn/v.mp4" brings its own host and takes only the scheme from the
    // document.
    if (reference.substr(0, 2) == "//") {
      resolved = docScheme + ":" + std::string(reference);
    } else {
      // The query and fragment are set aside so that dots or slashes in them are not treated as
      // path segments.
      const std::size_t refPathEnd = std::min(reference.find_first_of("?#"), reference.size());
      const std::string_view refPath = reference.substr(0, refPathEnd);
      const std::string_view refSuffix = reference.substr(refPathEnd);
      std::string path;
      if (!refPath.empty() && refPath[0] == '/') {
        path = std::string(refPath);
      } else {
        // Replaces the document's file name with the reference: "/a/b.xml" and "v.mp4" give
        // "/a/v.mp4".
        const std::size_t dirEnd = rest.rfind('/');
        path = (dirEnd == std::string_view::npos ? std::string("/") : std::string(rest.substr(0, dirEnd + 1))) +
               std::string(refPath);
      }
      resolved = origin + RemoveDotSegments(path) + std::string(refSuffix);
    }
  }
  const std::string scheme = UrlScheme(resolved);
  if (scheme == "http" || scheme == "https") return resolved;
  if (scheme == "file") {
    // Only a document that was itself read from a file may lead to a file address; one fetched
    // over http or https is refused.
    if (docScheme == "file") return resolved;
    refusal = "a document from " + docScheme + " may not name a local file";
    return {};
  }
  refusal = "only http, https and file addresses are fetched";
  return {};
}

std::string FileUrl(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = "file://";
  for (const char ch : absolutePath) {
    // As a plain char, a byte above 127 may be negative, which isalnum does not accept and which
    // would give a wrong index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      s += ch;
    } else {
      s += '%';
      s += kHex[c >> 4];
      s += kHex[c & 15];
    }
  }
  return s;
}

}  // namespace kickramp
