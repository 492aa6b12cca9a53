// Internal to engine/net: what a WebRequest handle shares with the WebClient that runs it.
// Main-thread only; the client writes it during Pump(), handles read it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/net/web_request.h"

namespace kr {

struct WebRequestState {
  std::string url;
  WebRequestKind kind = WebRequestKind::Text;
  WebRequestStatus status = WebRequestStatus::Pending;
  long httpStatus = 0;
  std::string error;
  std::string body;      // Text and Bytes
  TexturePtr image;      // Image
  std::string filePath;  // File: the destination
  std::size_t received = 0;
  bool cancelRequested = false;
  std::vector<std::function<void(const WebRequest&)>> onDone;
};

}  // namespace kr
