/*
 * Tests Net in three steps: how settings become limits and reachability, how reachability decides
 * whether requests run, and how a routine awaits one. Results arrive while frames run, so the
 * tests step frames in a loop with an upper bound, and a request that never finishes fails the
 * test and does not hang it. The last test ties the parts together with an engine, a local HTTP
 * server and two components.
 */
#include "engine/net/net.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/settings.h"
#include "loopback_server.h"

namespace kr {
namespace {

using test::TempDir;

Settings FromToml(const std::string& toml) {
  Settings s;
  std::string err;
  EXPECT_TRUE(s.LoadString(toml, "test.toml", err)) << err;
  return s;
}

TEST(NetSettings, KeysSetLimitsAndReachability) {
  Logger log;
  Net net(FromToml("[net]\nconnect_timeout_s = 1.5\ntotal_timeout_s = 4\nmax_body_bytes = 1000\nreachability = \"carrier\"\n"),
          log);
  EXPECT_DOUBLE_EQ(net.Client().Limits().connectTimeoutSeconds, 1.5);
  EXPECT_DOUBLE_EQ(net.Client().Limits().totalTimeoutSeconds, 4);
  EXPECT_EQ(net.Client().Limits().maxBodyBytes, 1000u);
  EXPECT_EQ(net.GetReachability(), Reachability::CarrierData);
  EXPECT_TRUE(net.IsReachable());
  EXPECT_FALSE(log.Contains("settings:"));
}

TEST(NetSettings, BadValuesWarnAndFallBack) {
  Logger log;
  // Each of the four values is wrong in its own way: zero, negative, zero and an unknown name.
  // Each falls back alone and has to be named in a warning.
  Net net(FromToml("[net]\nconnect_timeout_s = 0\ntotal_timeout_s = -2\nmax_body_bytes = 0\nreachability = \"wifi\"\n"), log);
  const WebLimits defaults;
  EXPECT_DOUBLE_EQ(net.Client().Limits().connectTimeoutSeconds, defaults.connectTimeoutSeconds);
  EXPECT_DOUBLE_EQ(net.Client().Limits().totalTimeoutSeconds, defaults.totalTimeoutSeconds);
  EXPECT_EQ(net.Client().Limits().maxBodyBytes, defaults.maxBodyBytes);
  EXPECT_FALSE(net.ReachabilityOverride().has_value());
  for (const char* key : {"net.connect_timeout_s", "net.total_timeout_s", "net.max_body_bytes", "net.reachability \"wifi\""})
    EXPECT_TRUE(log.Contains(key)) << key;
}

TEST(NetReachability, OfflineFailsEveryRequestUntilDetectionReturns) {
  Logger log;
  TempDir dir;
  const std::string url = "file://" + dir.Write("a.txt", "local");
  Net net(Settings{}, log);
  net.SetReachabilityOverride(Reachability::None);
  EXPECT_FALSE(net.IsReachable());

  WebRequest r = net.GetText(url);
  // Even a local file URL is refused while offline, and the failure is delivered by the next
  // BeginFrame, not inside GetText.
  EXPECT_FALSE(r.Done());
  net.BeginFrame();
  ASSERT_TRUE(r.Done());
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.Error(), "GET " + url + ": offline (no network is reachable)");

  net.SetReachabilityOverride(Reachability::LocalArea);
  WebRequest ok = net.GetText(url);
  for (int i = 0; i < 200 && !ok.Done(); ++i) {
    net.BeginFrame();
    net.Client().Wait(5);
  }
  EXPECT_TRUE(ok.Succeeded()) << ok.Error();
  EXPECT_EQ(ok.Text(), "local");

  net.SetReachabilityOverride(std::nullopt);
  // What detection finds depends on the machine, so it is compared with a fresh classification of
  // the same interfaces.
  EXPECT_EQ(net.GetReachability(), ClassifyInterfaces(ListNetworkInterfaces()));
}

// A component whose routine awaits a request, as game code does.
class Fetcher : public Component {
 public:
  std::string url;
  std::string got;
  long long resumedFrame = -1;
  long long deliveredFrame = -1;
  void OnStart() override { StartRoutine(Fetch()); }
  Routine Fetch() {
    Net* net = GetEngine().GetService<Net>();
    WebRequest req = net->GetText(url);
    // Notes the frame of delivery apart from the await below, so the test can tell whether the
    // routine resumed in that same frame.
    req.OnDone([this](const WebRequest&) { deliveredFrame = GetEngine().GetTime().frameCount; });
    WebRequest r = co_await req;
    resumedFrame = GetEngine().GetTime().frameCount;
    got = r.Succeeded() ? r.Text() : r.Error();
  }
};

TEST(NetService, RoutinesAwaitRequestsAndResumeTheFrameTheyComplete) {
  TempDir dir;
  // Declared before the engine and so destroyed after it: the server outlives any request still
  // under way.
  test::LoopbackServer server;
  Paths p;
  p.content = p.data = p.config = p.state = dir.Dir();
  Engine engine(p, Settings{});
  engine.Log().SetConsoleLevel(LogLevel::Off);
  engine.AddService(std::make_unique<Net>(engine.GetSettings(), engine.Log()));

  Object* o = engine.CreateObject("fetchers");
  auto* ok = o->AddComponent<Fetcher>();
  // Set this before the first Frame, because Fetch reads url as soon as its routine runs.
  ok->url = server.Url("/hello");
  auto* missing = o->AddComponent<Fetcher>();
  missing->url = server.Url("/missing");
  for (int i = 0; i < 600 && (ok->got.empty() || missing->got.empty()); ++i) {
    engine.Frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(ok->got, "hello, world");
  // A 404 counts as a failure, so got holds the error text and not the page's body.
  EXPECT_EQ(missing->got, "GET " + missing->url + ": HTTP 404");
  EXPECT_EQ(ok->resumedFrame, ok->deliveredFrame);
  EXPECT_EQ(missing->resumedFrame, missing->deliveredFrame);
}

}  // namespace
}  // namespace kr
