// Reachability: which kind of network the device can reach, read from its network interfaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

enum class Reachability { None, LocalArea, CarrierData };

// "none", "lan", "carrier" (the names settings and scripts use).
const char* ReachabilityName(Reachability r);
std::optional<Reachability> ParseReachability(std::string_view name);

struct NetworkInterface {
  std::string name;         // "wlan0", "eth0", "wwan0", "lo"
  bool up = false;          // administratively up
  bool running = false;     // carrier present
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address is assigned
};

// A running, addressed, non-loopback interface counts. Mobile broadband interfaces (wwan*, wwp*,
// rmnet*, ccmni*, pdp*, ppp*) are carrier data; any other is a local-area network, which wins when
// both kinds are present (as a phone prefers its Wi-Fi).
Reachability ClassifyInterfaces(const std::vector<NetworkInterface>& interfaces);

// The interfaces of this machine (getifaddrs), one entry per name. Empty when they cannot be read.
std::vector<NetworkInterface> ListNetworkInterfaces();

}  // namespace kr
