/*
 * Checks a local HTTP server for test files from two sides. The first tests start it from C++ and
 * ask it through an HTTP client on the loopback address. The later ones run Lua scripts that start
 * a server of their own; in the last, a component fetches through the engine's Net service while
 * the script waits in frames for its `done` flag. The files served are written in SetUp, so a
 * server or script is started after that.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/net/net.h"
#include "engine/script/fixture_server.h"
#include "script_world.h"

namespace kr {
namespace {

// Fetches a URL through the game's web service, as the configuration reader does.
class ScriptFetcher : public Component {
 public:
  std::string body;
  int status = 0;
  bool done = false;
  std::string error;
  void Fetch(const std::string& url) {
    // Cleared before the request goes out, so a wait on `done` cannot be met by the answer to an
    // earlier fetch on the same component.
    done = false;
    // The answer comes later, when the component may already be destroyed. The Ref then tests
    // false and the callback returns without touching it.
    Ref<ScriptFetcher> self(this);
    GetEngine().GetService<Net>()->GetText(url).OnDone([self](const WebRequest& r) {
      if (!self) return;
      self->done = true;
      self->status = int(r.HttpStatus());
      self->body = r.Text();
      self->error = r.Error();
    });
  }
};

KR_REGISTER_COMPONENT(ScriptFetcher) {
  KR_FIELD(body);
  KR_FIELD(status);
  KR_FIELD(done);
  KR_FIELD(error);
  KR_OP(Fetch);
}

class FixtureServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Write("server/ads2018/allcomman.xml", "<GameData/>");
    w.Write("server/img/a.png", "PNG");
    std::string err;
    // Port 0 lets the system pick a free port; Client() asks the server for the number it got.
    ASSERT_TRUE(server.Start(w.Dir() + "/server", 0, err)) << err;
  }
  httplib::Client Client() {
    httplib::Client c("127.0.0.1", server.Port());
    c.set_read_timeout(5, 0);
    return c;
  }
  // Declared before `server` and so destroyed after it: the server's folder lies inside this
  // world's directory.
  test::ScriptWorld w;
  FixtureServer server;
};

TEST_F(FixtureServerTest, ServesFilesAndAnswersMissingOnesWith404) {
  auto c = Client();
  auto r = c.Get("/ads2018/allcomman.xml");
  // Tests that an answer came at all, since `r` is dereferenced next. A 404 is an answer too.
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "<GameData/>");
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/xml");
  r = c.Get("/missing.xml");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  r = c.Get("/../script_world.h");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  // Requests are logged in order of arrival and with the path as sent, including those answered
  // with 404.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/ads2018/allcomman.xml", "/missing.xml", "/../script_world.h"}));
}

TEST_F(FixtureServerTest, OverridesStatusBodyAndDelayPerPath) {
  server.SetOverride("/ads2018/allcomman.xml", {.status = 500});
  server.SetOverride("/json", {.body = R"({"countryCode":"IN"})", .contentType = "application/json"});
  // A delay alone leaves the content as it is: the body below is still the file's "PNG".
  server.SetOverride("/img/a.png", {.delaySeconds = 0.3});
  auto c = Client();
  auto r = c.Get("/ads2018/allcomman.xml");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  r = c.Get("/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, R"({"countryCode":"IN"})");
  auto t0 = std::chrono::steady_clock::now();
  r = c.Get("/img/a.png");
  ASSERT_TRUE(r);
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.29);
  EXPECT_EQ(r->body, "PNG");

  server.ClearOverrides();
  r = c.Get("/ads2018/allcomman.xml");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

TEST_F(FixtureServerTest, StopEndsADelayedAnswerAtOnce) {
  // Far longer than the sleep below, so the answer is still pending when Stop is called.
  server.SetOverride("/slow", {.delaySeconds = 30});
  // Get blocks until it has an answer or gives up, so it runs on its own thread while this one
  // stops the server.
  std::thread t([&] {
    auto c = Client();
    c.Get("/slow");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto t0 = std::chrono::steady_clock::now();
  server.Stop();
  t.join();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5);
  EXPECT_FALSE(server.Running());
}

TEST(FixtureServer, RefusesAMissingFolder) {
  FixtureServer s;
  std::string err;
  EXPECT_FALSE(s.Start("/nonexistent/fixtures", 0, err));
  EXPECT_NE(err.find("/nonexistent/fixtures"), std::string::npos);
}

TEST_F(FixtureServerTest, ScriptServesAFolderBesideIt) {
  // The script's own fixture server is separate from the one of this fixture.
  ScriptRunOptions o;
  // ServeFixtures('server') looks beside the script, so the script is placed in the directory
  // where SetUp wrote the server folder.
  o.file = w.Dir() + "/test.lua";
  ScriptResult r = w.Run(R"(
    local base = ServeFixtures('server')
    Check(base:match('^http://127%.0%.0%.1:%d+$') ~= nil, base)
    CheckEq(FixtureUrl('ads2018/allcomman.xml'), base .. '/ads2018/allcomman.xml')
    FixtureRoute('/json', {status = 503, delay = 0.1, body = 'busy'})
    FixtureRoute('/json', nil)
    ClearFixtureRoutes()
    CheckEq(FixtureRequests(), {})
    StopFixtures()
  )", o);
  EXPECT_EQ(r.exitCode, 0) << r.message;

  // The misspelt `stauts` is intended: an unknown entry must end the run as broken instead of
  // being ignored.
  r = w.Run("ServeFixtures('server')\nFixtureRoute('/x', {stauts = 500})", o);
  EXPECT_EQ(r.exitCode, kScriptBroken);
  EXPECT_NE(r.message.find("unknown or mistyped entry stauts"), std::string::npos) << r.message;
}

TEST_F(FixtureServerTest, GameFetchesFromTheScriptsServerUntilItGoesOffline) {
  w.E().AddService(std::make_unique<Net>(w.E().GetSettings(), w.E().Log()));
  w.E().CreateObject("Config")->AddComponent<ScriptFetcher>();
  ScriptRunOptions o;
  o.file = w.Dir() + "/test.lua";
  // Fetch returns at once and WaitUntil runs frames until the answer is in, for at most 5 s. After
  // GoOffline the fetch still completes, with an error in place of an answer, although the server
  // is running.
  ScriptResult r = w.Run(R"(
    local f = FindComponent('ScriptFetcher')
    local function fetch(path)
      f:Fetch(FixtureUrl(path))
      WaitUntil(function() return f.done end, 5, 'the answer to ' .. path)
    end
    ServeFixtures('server')
    fetch('ads2018/allcomman.xml')
    CheckEq(f.status, 200)
    CheckEq(f.body, '<GameData/>')

    FixtureRoute('/ads2018/allcomman.xml', {status = 500})
    fetch('ads2018/allcomman.xml')
    CheckEq(f.status, 500)

    FixtureRoute('/json', {body = '{"countryCode":"IN"}'})
    fetch('json')
    CheckEq(f.body, '{"countryCode":"IN"}')

    FixtureRoute('/img/a.png', {delay = 0.5})
    f:Fetch(FixtureUrl('img/a.png'))
    WaitUntil(function() return f.done end, 5)
    CheckEq(f.body, 'PNG')
    CheckContains(FixtureRequests(), '/img/a.png')

    CheckEq(Reachability(), Reachability())
    GoOffline()
    CheckEq(Reachability(), 'none')
    fetch('ads2018/allcomman.xml')
    CheckContains(f.error, 'offline')
    SetReachability('carrier')
    CheckEq(Reachability(), 'carrier')
  )", o);
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_FALSE(w.E().GetService<Net>()->ReachabilityOverride()) << "the override ends with the script";
}

}  // namespace
}  // namespace kr
