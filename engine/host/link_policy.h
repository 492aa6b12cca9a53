// Which links the host opens: store links (market:) and web pages (http:, https:), nothing else.
// The link is handed to the opener as one argument and never through a shell, so any character
// in it is data; control characters are refused so a link cannot forge log lines, and a link longer
// than kMaxLinkBytes is refused (no store or web page needs one; a whole one would flood the log).
#pragma once

#include <cstddef>

#include <string>
#include <string_view>

namespace kr {

struct LinkCheck {
  bool allowed = false;
  std::string scheme;  // lower case, when one was found
  std::string reason;  // why it was refused
};

inline constexpr std::size_t kMaxLinkBytes = 8 * 1024;

LinkCheck CheckLink(std::string_view url);

// The link as it may appear in a log line: whole up to 200 bytes, otherwise its start and its length.
std::string LinkForLog(std::string_view url);

}  // namespace kr
