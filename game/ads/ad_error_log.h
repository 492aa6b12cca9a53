// The ad code's error line. Failures of the ad networks and of the components around them never
// reach the player: they are caught where they happen and go to the diagnostic log as one warning
// that starts with kAdErrorPrefix, followed by where it happened and what went wrong.
//
//   GuardAdCall(Log(), "AllAdsHandler.ShowGameAd", [&] { ... });
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace kickramp {

inline constexpr std::string_view kAdErrorPrefix = "--------- Internal Advertisement Got Error =";

// "--------- Internal Advertisement Got Error = <where>: <error>"
void LogAdError(kr::Logger& log, std::string_view where, std::string_view error);

// Runs `body`; anything it throws is logged by LogAdError and goes no further.
template <class F>
void GuardAdCall(kr::Logger& log, std::string_view where, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    LogAdError(log, where, e.what());
  } catch (...) {
    LogAdError(log, where, "an unknown exception");
  }
}

}  // namespace kickramp
