// Which links the host opens: store links (market:) and web pages (http:, https:), nothing else.
// The link is handed to the opener as one argument and never through a shell, so any character
// in it is data; control characters are refused so a link cannot forge log lines.
#pragma once

#include <string>
#include <string_view>

namespace kr {

struct LinkCheck {
  bool allowed = false;
  std::string scheme;  // lower case, when one was found
  std::string reason;  // why it was refused
};

LinkCheck CheckLink(std::string_view url);

}  // namespace kr
