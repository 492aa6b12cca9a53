/*
 * Tests the layer between the game and the system it runs on: opening links, calls by name, and
 * facts about the device. Each test builds an engine from a settings text and puts a Host on top,
 * either headless, where requests are just logged and recorded, or as on a desktop, where a real
 * child process is started. A small shell script takes the place of the link opener and leaves a
 * file behind, which the test waits for while it keeps calling BeginFrame. Results are read from
 * return values, the host's records and the engine's log.
 */
#include "engine/host/host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"

namespace kr {
namespace {

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    char tmpl[] = "/tmp/kr_host_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~HostTest() override { std::filesystem::remove_all(dir_); }

  // Assigning engine_ destroys the previous engine, so references from an earlier call dangle.
  // Tests that call this twice end their first Host in an inner block before the second call.
  Engine& MakeEngine(const std::string& toml = "") {
    Settings s;
    std::string err;
    EXPECT_TRUE(s.LoadString(toml, "test.toml", err)) << err;
    Paths p;
    p.content = p.config = p.state = dir_;
    p.data = dir_ + "/data";
    engine_ = std::make_unique<Engine>(p, s);
    engine_->Log().SetConsoleLevel(LogLevel::Off);
    return *engine_;
  }
  // A stand-in for xdg-open that writes how many arguments it got and the first one.
  std::string WriteOpener(int exitCode = 0) {
    std::string path = dir_ + "/opener.sh";
    // The script writes to opened.tmp and renames it at the end, so whoever waits for "opened"
    // never reads half a file. The link is printed without a trailing newline, which allows an
    // exact comparison.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"" << dir_ << "/opened.tmp\"\nprintf '%s' \"$1\" >> \""
                        << dir_ << "/opened.tmp\"\nmv \"" << dir_ << "/opened.tmp\" \"" << dir_ << "/opened\"\nexit "
                        << exitCode << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  // Polls for up to 500 times 10 ms, about 5 seconds, and returns an empty text if the file never
  // appears. It removes the file after reading, so a second link in the same test cannot be
  // satisfied by the first one's output.
  std::string WaitForOpened(Host& host) {
    const std::string out = dir_ + "/opened";
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      host.BeginFrame();
    }
    std::ifstream f(out);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove(out);
    return text;
  }

  std::string dir_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(HostTest, HeadlessLinksAreLoggedAndRecordedNotOpened) {
  Engine& e = MakeEngine("[host]\nlink_opener = \"" + WriteOpener() + "\"\n");
  Host host(e, HostOptions{true});
  EXPECT_TRUE(host.OpenLink("market://details?id=com.kickramp.game"));
  EXPECT_FALSE(host.OpenLink("javascript:alert(1)"));
  EXPECT_EQ(host.OpenedLinks(), std::vector<std::string>{"market://details?id=com.kickramp.game"});
  EXPECT_TRUE(e.Log().Contains("host: open link market://details?id=com.kickramp.game"));
  EXPECT_TRUE(e.Log().Contains("host: link refused (scheme \"javascript\" is not allowed (market, http, https)): "
                               "javascript:alert(1)"));
  // Proving that nothing was started needs a moment in which a wrongly started opener could have
  // left its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/opened"));
}

TEST_F(HostTest, AnOverlongLinkIsRefusedAndLoggedCut) {
  Engine& e = MakeEngine();
  Host host(e, HostOptions{true});
  // The prefix has 20 characters, so the whole link is 100020 bytes long, the number both parts of
  // the message must show.
  const std::string url = "https://example.org/" + std::string(100000, 'x');
  EXPECT_FALSE(host.OpenLink(url));
  EXPECT_TRUE(host.OpenedLinks().empty());
  auto lines = e.Log().Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().text.find("host: link refused (longer than 8 KiB (100020 bytes))"), std::string::npos);
  EXPECT_NE(lines.back().text.find("... (100020 bytes)"), std::string::npos);
  EXPECT_LT(lines.back().text.size(), 400u);
}

TEST_F(HostTest, DesktopOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
  Engine& e = MakeEngine("[host]\nlink_opener = \"" + WriteOpener() + "\"\n");
  Host host(e, HostOptions{false});
  const std::string canary = dir_ + "/canary";
  // The second link is full of characters a shell would act on. If one ever interpreted it, a
  // touch would create the canary file; passed directly, the text arrives unchanged as a single
  // argument.
  for (const std::string& url : {std::string("https://example.org/privacy"),
                                 "https://example.org/a b;touch " + canary + "&$(touch " + canary + ")|`touch " +
                                     canary + "`'\"*"}) {
    SCOPED_TRACE(url);
    ASSERT_TRUE(host.OpenLink(url));
    EXPECT_EQ(WaitForOpened(host), "1\n" + url);
  }
  EXPECT_FALSE(std::filesystem::exists(canary));
  EXPECT_EQ(host.OpenedLinks().size(), 2u);
}

TEST_F(HostTest, OpenerFailuresAreWarnings) {
  {
    Engine& e = MakeEngine("[host]\nlink_opener = \"" + dir_ + "/no-such-opener\"\n");
    Host host(e, HostOptions{false});
    // An opener that cannot be started is known at once, so the call itself returns false.
    EXPECT_FALSE(host.OpenLink("https://example.org/"));
    EXPECT_TRUE(e.Log().Contains("host: cannot start " + dir_ + "/no-such-opener for https://example.org/"));
  }
  Engine& e = MakeEngine("[host]\nlink_opener = \"" + WriteOpener(3) + "\"\n");
  Host host(e, HostOptions{false});
  // Here the opener does start, so the call succeeds. Its exit code 3 is only known later and
  // shows up as a log line.
  ASSERT_TRUE(host.OpenLink("https://example.org/x"));
  WaitForOpened(host);
  // The output file appears before the script exits, so the exit code may still be outstanding
  // after WaitForOpened. BeginFrame is called until the line is logged.
  for (int i = 0; i < 500 && !e.Log().Contains("exited with code 3"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    host.BeginFrame();
  }
  EXPECT_TRUE(e.Log().Contains("exited with code 3 for https://example.org/x"));
}

TEST_F(HostTest, CallsByNameAreRecordedAndFinishQuits) {
  Engine& e = MakeEngine();
  Host host(e, HostOptions{true});
  const std::string cls = "com.example.WebViewActivity";
  EXPECT_TRUE(host.CallStatic(cls, "FBShare", Value("https://example.org/share")));
  EXPECT_TRUE(host.CallStatic(cls, "shareIt", Value(2)));
  // The method exists but takes a string, so a number is refused, just as an unknown method is.
  EXPECT_FALSE(host.CallStatic(cls, "FBShare", Value(7)));
  EXPECT_FALSE(host.CallStatic(cls, "launchMissiles", Value(1)));
  EXPECT_TRUE(host.CallActivity("moveTaskToBack", Value(true)));
  EXPECT_FALSE(e.QuitRequested()) << "moving to the back does not end the game";
  EXPECT_FALSE(host.CallActivity("selfDestruct"));
  host.RequestStoreReview();
  EXPECT_TRUE(host.CallActivity("finish"));
  EXPECT_TRUE(e.QuitRequested());
  EXPECT_EQ(e.QuitCode(), 0);

  // The expected records in call order. Refused calls leave no entry, arguments are kept as text
  // (2 becomes "2", true becomes "true"), and the store review appears among the calls under the
  // name "review".
  const std::vector<std::pair<std::string, std::string>> want = {
      {"FBShare", "https://example.org/share"}, {"shareIt", "2"}, {"moveTaskToBack", "true"}, {"review", ""},
      {"finish", ""}};
  ASSERT_EQ(host.Calls().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(host.Calls()[i].method, want[i].first);
    EXPECT_EQ(host.Calls()[i].argument, want[i].second);
  }
  EXPECT_EQ(host.Calls()[0].target, cls);
  EXPECT_EQ(host.OpenedLinks(), std::vector<std::string>{"https://example.org/share"}) << "the share link opens";
  EXPECT_TRUE(e.Log().Contains("host: " + cls + " has no static method \"launchMissiles\""));
  EXPECT_TRUE(e.Log().Contains("host: the activity has no operation \"selfDestruct\""));
  EXPECT_TRUE(e.Log().Contains("store review requested"));

  host.ClearRecords();
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_TRUE(host.OpenedLinks().empty());
}

TEST_F(HostTest, DeviceFactsComeFromSettingsAndPaths) {
  {
    // Values given in the settings must come through unchanged; the block below leaves id and name
    // out to see the defaults.
    Engine& e = MakeEngine("[app]\nid = \"com.example.stunts\"\nproduct_name = \"Stunts\"\n[host]\ngraphics_memory_mb = 512\n");
    Host host(e, HostOptions{false});
    EXPECT_EQ(host.Facts().applicationId, "com.example.stunts");
    EXPECT_EQ(host.Facts().productName, "Stunts");
    EXPECT_EQ(host.Facts().graphicsMemoryMb, 512);
    EXPECT_EQ(host.Facts().persistentDataPath, dir_ + "/data");
  }
  Engine& e = MakeEngine("[host]\ngraphics_memory_mb = -4\n");
  Host host(e, HostOptions{true});
  EXPECT_EQ(host.Facts().graphicsMemoryMb, 1024) << "headless runs report the same on every machine";
  EXPECT_EQ(host.Facts().applicationId, "com.kickramp.game");
  EXPECT_EQ(host.Facts().productName, "Kickramp");
  EXPECT_TRUE(e.Log().Contains("host.graphics_memory_mb must be 0 (detect) or more, got -4"));
}

}  // namespace
}  // namespace kr
