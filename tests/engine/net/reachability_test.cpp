/*
 * Checks how a list of network interfaces is reduced to None, LocalArea or CarrierData, and that
 * the names of those values parse back to them. The classification cases use hand-built
 * interfaces, so their results do not depend on the host. The last test does ask the system, and
 * needs a loopback interface called lo.
 */
#include "engine/net/reachability.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

// Starts from a usable interface, so a case that changes one flag shows what that flag alone does.
// The values are positional and depend on the field order of NetworkInterface.
NetworkInterface Up(const char* name) { return {name, true, true, false, true}; }

TEST(Reachability, ClassifiesInterfaces) {
  NetworkInterface loopback = Up("lo");
  loopback.loopback = true;
  NetworkInterface noCarrier = Up("eth0");
  noCarrier.running = false;
  NetworkInterface down = Up("wlan0");
  down.up = false;
  NetworkInterface noAddress = Up("wlan1");
  noAddress.hasAddress = false;

  const struct {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    Reachability want;
  } cases[] = {
      {"nothing", {}, Reachability::None},
      {"loopback only", {loopback}, Reachability::None},
      {"cable unplugged, radio off, no address", {noCarrier, down, noAddress}, Reachability::None},
      {"wired", {loopback, Up("eth0")}, Reachability::LocalArea},
      {"wi-fi", {Up("wlan0")}, Reachability::LocalArea},
      {"mobile modem", {Up("wwan0")}, Reachability::CarrierData},
      {"modem manager name", {Up("wwp0s20f0u6")}, Reachability::CarrierData},
      {"phone radio", {Up("rmnet_data0")}, Reachability::CarrierData},
      {"dial-up", {Up("ppp0")}, Reachability::CarrierData},
      {"both: local area wins", {Up("rmnet0"), Up("wlan0")}, Reachability::LocalArea},
      {"modem without carrier beside wi-fi", {noCarrier, Up("wwan0")}, Reachability::CarrierData},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyInterfaces(c.interfaces), c.want) << c.what;
}

TEST(Reachability, NamesRoundTrip) {
  for (Reachability r : {Reachability::None, Reachability::LocalArea, Reachability::CarrierData})
    EXPECT_EQ(ParseReachability(ReachabilityName(r)), r);
  // An unknown name gives no value rather than None, which is itself a valid answer.
  for (const char* bad : {"", "auto", "wifi", "LAN"}) EXPECT_FALSE(ParseReachability(bad).has_value()) << bad;
}

TEST(Reachability, ThisMachineListsItsLoopback) {
  auto all = ListNetworkInterfaces();
  bool loopback = false;
  for (auto& i : all) loopback = loopback || (i.loopback && i.name == "lo");
  EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace kr
