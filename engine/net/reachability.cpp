/*
 * Reads the system's interface list and reduces it to one reachability value.
 * ListNetworkInterfaces merges the raw entries into one record per name, and ClassifyInterfaces
 * judges those records without calling the system, so it also works on a hand-made list. Two
 * further functions map the values to and from their setting names.
 */
#include "engine/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>

namespace kr {

const char* ReachabilityName(Reachability r) {
  switch (r) {
    case Reachability::None: return "none";
    case Reachability::LocalArea: return "lan";
    case Reachability::CarrierData: return "carrier";
  }
  return "?";
}

std::optional<Reachability> ParseReachability(std::string_view name) {
  if (name == "none") return Reachability::None;
  if (name == "lan") return Reachability::LocalArea;
  if (name == "carrier") return Reachability::CarrierData;
  return std::nullopt;
}

namespace {

// Matches by prefix, so "ppp0" counts; a name shorter than a prefix does not match it.
bool IsCarrierName(const std::string& name) {
  static constexpr std::string_view kPrefixes[] = {"wwan", "wwp", "rmnet", "ccmni", "pdp", "ppp"};
  for (auto p : kPrefixes)
    if (name.compare(0, p.size(), p) == 0) return true;
  return false;
}

}  // namespace

Reachability ClassifyInterfaces(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const auto& i : interfaces) {
    if (!i.up || !i.running || i.loopback || !i.hasAddress) continue;
    // The first usable interface that is not a carrier one settles the answer, whatever the order:
    // with wwan0 then wlan0, wwan0 only sets the flag and wlan0 returns LocalArea.
    if (!IsCarrierName(i.name)) return Reachability::LocalArea;
    carrier = true;
  }
  return carrier ? Reachability::CarrierData : Reachability::None;
}

std::vector<NetworkInterface> ListNetworkInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  // getifaddrs gives one entry per address (and one per link); merge them by name.
  std::map<std::string, NetworkInterface> byName;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    // A name seen for the first time gets a record with all flags false; later entries can only
    // turn flags on.
    auto& i = byName[a->ifa_name];
    i.name = a->ifa_name;
    i.up = i.up || (a->ifa_flags & IFF_UP);
    i.running = i.running || (a->ifa_flags & IFF_RUNNING);
    i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
    // ifa_addr may be null, so it is tested before its family is read.
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
      i.hasAddress = true;
  }
  freeifaddrs(list);
  std::vector<NetworkInterface> out;
  out.reserve(byName.size());
  for (auto& [name, i] : byName) out.push_back(std::move(i));
  return out;
}

}  // namespace kr
