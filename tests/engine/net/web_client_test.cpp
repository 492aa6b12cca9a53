/*
 * Drives WebClient against a local server and a temporary folder, from starting a request to
 * reading its outcome. A request started with a Get or Download call stays open until Pump
 * delivers its result, so most tests loop through PumpUntilDone and then read the handle. Besides
 * plain outcomes they cover limits, image decoding, files left on disk, callbacks and the end of
 * the client. Tight limits make the failures quick, and several expected error texts repeat those
 * limits.
 */
#include "engine/net/web_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/content_files.h"
#include "engine/core/log.h"
#include "loopback_server.h"

namespace kr {
namespace {

using test::LoopbackServer;
using test::TempDir;

// Pumps until `r` completes or `limit` seconds of wall time pass.
bool PumpUntilDone(WebClient& c, const WebRequest& r, double limit = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (!r.Done() && std::chrono::steady_clock::now() < until) {
    c.Pump();
    // The second check skips the wait when this very Pump has completed the request.
    if (!r.Done()) c.Wait(20);
  }
  return r.Done();
}

// Each test makes its client as a local, so the client is gone before the log, server and folder,
// which are fixture members, are destroyed.
class WebClientTest : public ::testing::Test {
 protected:
  // The expected errors in HttpOutcomes quote these numbers: 1 << 20 appears there as 1048576
  // bytes and the times as "connect 2 s, total 0.5 s". Change both together. Tests that need other
  // limits alter their own copy.
  WebLimits Limits() {
    WebLimits l;
    l.connectTimeoutSeconds = 2;
    l.totalTimeoutSeconds = 0.5;  // /slow answers after 5 s
    l.maxBodyBytes = 1 << 20;     // /big and /big-chunked send 2 MiB
    return l;
  }
  Logger log_;
  LoopbackServer server_;
  TempDir dir_;
};

// A status of 0 means that the status is not checked for that row, not that it must be 0.
struct HttpCase {
  const char* path;
  bool ok;
  long status;
  const char* errorHas;  // substring of the error after "GET <url>: "
};

// The rows share one client, so a request that times out or is cut off must not spoil the one
// after it. Failures that arrive with status 200 show that a good status is not enough: the body
// must also be whole and within the limit.
TEST_F(WebClientTest, HttpOutcomes) {
  const HttpCase cases[] = {
      {"/hello", true, 200, ""},
      {"/redirect", true, 200, ""},
      {"/missing", false, 404, "HTTP 404"},
      {"/broken", false, 500, "HTTP 500"},
      {"/slow", false, 0, "limits: connect 2 s, total 0.5 s"},
      {"/big", false, 0, "exceeds the limit of 1048576 bytes"},
      {"/big-chunked", false, 200, "exceeds the limit of 1048576 bytes"},
      {"/truncated", false, 200, "remaining"},
  };
  WebClient client(log_, Limits());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string url = server_.Url(c.path);
    WebRequest r = client.GetText(url);
    // Starting a request never completes it, because results are delivered by Pump.
    EXPECT_FALSE(r.Done());
    ASSERT_TRUE(PumpUntilDone(client, r));
    EXPECT_EQ(r.Succeeded(), c.ok) << r.Error();
    if (c.status) {
      EXPECT_EQ(r.HttpStatus(), c.status);
    }
    if (c.ok) {
      EXPECT_EQ(r.Text(), "hello, world");
      EXPECT_TRUE(r.Error().empty());
    } else {
      // With a start position of 0, rfind can match only at the beginning, so this is a "starts
      // with" check.
      EXPECT_EQ(r.Error().rfind("GET " + url + ": ", 0), 0u) << r.Error();
      EXPECT_NE(r.Error().find(c.errorHas), std::string::npos) << r.Error();
      // The log must hold the same text as the handle, so a failure can be traced even if the
      // caller ignores it.
      EXPECT_TRUE(log_.Contains(r.Error()));
    }
  }
  // Failed requests must leave the pending count too, not just successful ones.
  EXPECT_EQ(client.Pending(), 0u);
}

// The slow request is started first. A client that worked through its requests in order would hold
// back the fast one until the slow one ended, and slow.Done() would then be true.
TEST_F(WebClientTest, RequestsRunSideBySide) {
  WebLimits l = Limits();
  // Long enough that /slow does not time out while /hello is fetched, yet below the 5 s it takes
  // to answer.
  l.totalTimeoutSeconds = 3;
  WebClient client(log_, l);
  WebRequest slow = client.GetText(server_.Url("/slow"));
  WebRequest fast = client.GetText(server_.Url("/hello"));
  ASSERT_TRUE(PumpUntilDone(client, fast));
  EXPECT_TRUE(fast.Succeeded());
  EXPECT_FALSE(slow.Done());
  slow.Cancel();
  // The status is read after a pump, which must not turn the cancelled request into a success or a
  // failure.
  client.Pump();
  EXPECT_EQ(slow.Status(), WebRequestStatus::Cancelled);
}

// A refused URL needs no transfer, so a single Pump has to be enough to deliver the failure. Text
// without a scheme and the empty string get the same error as a foreign scheme.
TEST_F(WebClientTest, OnlyHttpHttpsAndFileSchemes) {
  WebClient client(log_, Limits());
  for (const char* url : {"ftp://127.0.0.1/x", "gopher://x", "javascript:alert(1)", "no-scheme", ""}) {
    SCOPED_TRACE(url);
    WebRequest r = client.GetText(url);
    EXPECT_FALSE(r.Done()) << "failures are delivered by the pump, like successes";
    client.Pump();
    ASSERT_TRUE(r.Done());
    EXPECT_EQ(r.Status(), WebRequestStatus::Failed);
    EXPECT_NE(r.Error().find("only http, https and file URLs"), std::string::npos) << r.Error();
  }
}

TEST_F(WebClientTest, FileUrls) {
  WebLimits l = Limits();
  l.maxBodyBytes = 64;
  WebClient client(log_, l);
  const std::string small = dir_.Write("note.txt", "from a file");
  // One byte over the limit of 64, so the test pins the boundary from above.
  const std::string large = dir_.Write("large.bin", std::string(65, 'q'));

  WebRequest ok = client.GetText("file://" + small);
  WebRequest missing = client.GetText("file://" + dir_.Path("absent.txt"));
  WebRequest tooLarge = client.GetBytes("file://" + large);
  // Pumping for one request also moves the others, so these waits overlap rather than add up.
  ASSERT_TRUE(PumpUntilDone(client, ok) && PumpUntilDone(client, missing) && PumpUntilDone(client, tooLarge));

  EXPECT_TRUE(ok.Succeeded()) << ok.Error();
  EXPECT_EQ(ok.Text(), "from a file");
  // A file has no HTTP answer, so the status stays 0 even on success. Callers must use Succeeded()
  // to judge the outcome.
  EXPECT_EQ(ok.HttpStatus(), 0);
  EXPECT_FALSE(missing.Succeeded());
  EXPECT_NE(missing.Error().find(dir_.Path("absent.txt")), std::string::npos) << missing.Error();
  EXPECT_FALSE(tooLarge.Succeeded());
  EXPECT_NE(tooLarge.Error().find("exceeds the limit of 64 bytes"), std::string::npos) << tooLarge.Error();
}

// Files inside a content folder are read through the content layer (curl is not loaded for
// them) with the outcomes of curl's own file URLs; a missing file and downloads still go to curl.
TEST_F(WebClientTest, FileUrlsInsideAContentFolder) {
  WebLimits l = Limits();
  l.maxBodyBytes = 64;
  WebClient client(log_, l);
  std::string error;
  auto content = ContentFiles::Open(dir_.Path(""), error);
  ASSERT_TRUE(content) << error;
  // The client is given a plain pointer; ownership stays with the local variable.
  client.SetContent(content.get());
  const std::string small = dir_.Write("note.txt", "from the content");
  const std::string large = dir_.Write("large.bin", std::string(65, 'q'));

  WebRequest ok = client.GetText("file://" + small);
  WebRequest tooLarge = client.GetBytes("file://" + large);
  WebRequest missing = client.GetText("file://" + dir_.Path("absent.txt"));
  // The source lies inside the content folder, but a download must still produce a separate file
  // with the same bytes.
  WebRequest download = client.Download("file://" + small, dir_.Path("copy.txt"));
  for (const WebRequest* r : {&ok, &tooLarge, &missing, &download}) ASSERT_TRUE(PumpUntilDone(client, *r));

  EXPECT_TRUE(ok.Succeeded()) << ok.Error();
  EXPECT_EQ(ok.Text(), "from the content");
  EXPECT_EQ(ok.HttpStatus(), 0);
  EXPECT_NE(tooLarge.Error().find("exceeds the limit of 64 bytes"), std::string::npos) << tooLarge.Error();
  EXPECT_NE(missing.Error().find(dir_.Path("absent.txt")), std::string::npos) << missing.Error();
  EXPECT_TRUE(download.Succeeded()) << download.Error();
  EXPECT_EQ(TempDir::Read(dir_.Path("copy.txt")), "from the content");
}

// The same 16 x 8 picture arrives as PNG and JPEG over HTTP and as a PNG file, so the pixel checks
// hold for each way in.
TEST_F(WebClientTest, ImagesDecodeToTextures) {
  WebClient client(log_, Limits());
  const std::string pngFile = dir_.Write("tile.png", server_.Png());
  for (const std::string& url : {server_.Url("/image.png"), server_.Url("/image.jpg"), "file://" + pngFile}) {
    SCOPED_TRACE(url);
    WebRequest r = client.GetImage(url);
    ASSERT_TRUE(PumpUntilDone(client, r));
    ASSERT_TRUE(r.Succeeded()) << r.Error();
    TexturePtr t = r.Image();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 16);
    EXPECT_EQ(t->Height(), 8);
    // The texture carries the full URL as its name, not just the last part of the path.
    EXPECT_EQ(t->name, url);
    // Bottom-right pixel of the gradient: red and green full (JPEG within its loss), alpha opaque.
    const auto* p = &t->Pixels()[(7 * 16 + 15) * 4];
    // With four bytes a pixel, row 7 and column 15 give pixel 7 * 16 + 15 = 127, which starts at
    // byte 508 of 512. Red, green and alpha are at offsets 0, 1 and 3.
    EXPECT_NEAR(p[0], 255, 12);
    EXPECT_NEAR(p[1], 255, 12);
    // Alpha is compared exactly. JPEG stores no alpha, so decoding has to fill it with 255.
    EXPECT_EQ(p[3], 255);
    // Top-left: no red, no green.
    EXPECT_NEAR(t->Pixels()[0], 0, 12);
    EXPECT_NEAR(t->Pixels()[1], 0, 12);
  }
}

// The rows fail at different stages: the data is not recognised as an image, it is recognised but
// does not decode, or the server refuses it. In the last case the HTTP error must be reported, not
// a complaint about the image.
TEST_F(WebClientTest, BadImagesFail) {
  WebClient client(log_, Limits());
  const struct {
    const char* path;
    const char* errorHas;
  } cases[] = {
      {"/page.html", "not a PNG or JPEG image"},
      {"/cut.png", "image does not decode"},
      {"/missing", "HTTP 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    WebRequest r = client.GetImage(server_.Url(c.path));
    ASSERT_TRUE(PumpUntilDone(client, r));
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Image(), nullptr);
    EXPECT_NE(r.Error().find(c.errorHas), std::string::npos) << r.Error();
  }
}

TEST_F(WebClientTest, DownloadAppearsOnlyWhenWhole) {
  WebClient client(log_, Limits());
  const std::string dest = dir_.Path("video.MP4");

  WebRequest good = client.Download(server_.Url("/hello"), dest);
  ASSERT_TRUE(PumpUntilDone(client, good));
  ASSERT_TRUE(good.Succeeded()) << good.Error();
  EXPECT_EQ(good.FilePath(), dest);
  EXPECT_EQ(TempDir::Read(dest), "hello, world");
  EXPECT_TRUE(good.Text().empty()) << "a download keeps its body on disk, not in memory";

  // Failures after the first download leave its file as it was and no partial file behind.
  for (const char* path : {"/missing", "/truncated", "/big-chunked"}) {
    // /missing fails by its status, while /truncated and /big-chunked answer 200 and fail over the
    // body. Either way the earlier file must survive.
    SCOPED_TRACE(path);
    WebRequest bad = client.Download(server_.Url(path), dest);
    ASSERT_TRUE(PumpUntilDone(client, bad));
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_EQ(TempDir::Read(dest), "hello, world");
    // The full listing is compared, so a forgotten temporary file under another name would show up
    // too.
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"video.MP4"});
  }

  // Here no earlier file exists, so a failure must not create the destination, not even empty.
  WebRequest fresh = client.Download(server_.Url("/missing"), dir_.Path("other.MP4"));
  ASSERT_TRUE(PumpUntilDone(client, fresh));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("other.MP4")));

  // The temporary file goes beside the destination, so a missing folder is reported as a failed
  // request; the client does not create the folder.
  WebRequest noFolder = client.Download(server_.Url("/hello"), dir_.Path("absent/x.MP4"));
  ASSERT_TRUE(PumpUntilDone(client, noFolder));
  EXPECT_NE(noFolder.Error().find("cannot create a temporary file beside " + dir_.Path("absent/x.MP4")),
            std::string::npos)
      << noFolder.Error();
}

// The count of 2 includes a file in a subfolder, so the search goes below the given folder. The
// names that must stay differ from a real leftover in one respect each, which guards against a
// looser pattern deleting user files.
TEST_F(WebClientTest, LeftoverDownloadsAreRemovedAndNothingElse) {
  std::filesystem::create_directory(dir_.Path("videos"));
  const struct {
    const char* name;
    bool removed;
  } files[] = {
      {"GameVideoFileName_0.MP4.part-a1B2c3", true},
      {"videos/mini.MP4.part-XXXXXX", true},
      {"GameVideoFileName_0.MP4", false},
      {"prefs.sqlite", false},
      {"notes.part-1", false},           // not a temporary file's six characters
      {"clip.part-abc-ef", false},       // nor characters mkstemp writes
      {".part-abcdef", false},           // no destination name before it
      {"clip.part-abcdef.keep", false},  // the suffix is not at the end
  };
  for (const auto& f : files) dir_.Write(f.name, "partial bytes");
  EXPECT_EQ(RemoveLeftoverDownloads(dir_.Dir(), log_), 2);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(std::filesystem::exists(dir_.Path(f.name)), !f.removed);
    bool logged = false;
    for (const auto& line : log_.Lines()) logged |= line.text == "net: removed the unfinished download " + dir_.Path(f.name);
    // The log is compared in both directions: a removal must be logged, and a file that stays must
    // not be mentioned.
    EXPECT_EQ(logged, f.removed);
  }
  // A folder that does not exist counts as having nothing to remove.
  EXPECT_EQ(RemoveLeftoverDownloads(dir_.Path("absent"), log_), 0);
}

TEST_F(WebClientTest, CallbacksRunInsidePumpOnceAndMayStartRequests) {
  WebClient client(log_, Limits());
  int calls = 0;
  WebRequest second;
  WebRequest first = client.GetText(server_.Url("/hello"));
  first.OnDone([&](const WebRequest& r) {
    ++calls;
    EXPECT_TRUE(r.Succeeded());
    // This starts a request while Pump is still delivering another, so the client must cope with
    // its set of requests growing at that moment. The handle is stored outside the callback and
    // completes in a later pass of the pump loop.
    second = client.GetText(server_.Url("/missing"));
  });
  // Nothing is delivered outside Pump, however long the answer has been there.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(PumpUntilDone(client, first));
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(second.Valid());
  ASSERT_TRUE(PumpUntilDone(client, second));
  EXPECT_EQ(second.HttpStatus(), 404);
  // Further pumps must not deliver the finished request again.
  for (int i = 0; i < 3; ++i) client.Pump();
  EXPECT_EQ(calls, 1);

  int late = 0;
  first.OnDone([&](const WebRequest&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

// The handle is declared outside the block and outlives the client. It must stay readable
// afterwards and report Cancelled instead of remaining open forever.
TEST_F(WebClientTest, DestroyingTheClientAbandonsTransfersWithoutCallbacks) {
  const std::string dest = dir_.Path("slow.bin");
  WebRequest r;
  bool called = false;
  {
    WebLimits l = Limits();
    // Longer than the 5 s that /slow takes, so a timeout cannot end the transfer before the client
    // is destroyed.
    l.totalTimeoutSeconds = 10;
    WebClient client(log_, l);
    r = client.Download(server_.Url("/slow"), dest);
    r.OnDone([&](const WebRequest&) { called = true; });
    client.Pump();
  }
  EXPECT_EQ(r.Status(), WebRequestStatus::Cancelled);
  EXPECT_FALSE(called);
  // Neither the destination nor a partial file may remain.
  EXPECT_TRUE(dir_.Names().empty());
}

// An empty handle counts as done, so a loop such as PumpUntilDone ends at once on it instead of
// waiting for a result that cannot come. It also carries an error text, so callers can report it
// like another failure.
TEST(WebRequestHandle, EmptyHandleIsAFailedRequest) {
  WebRequest r;
  EXPECT_FALSE(r.Valid());
  EXPECT_TRUE(r.Done());
  EXPECT_FALSE(r.Succeeded());
  EXPECT_FALSE(r.Error().empty());
  EXPECT_EQ(r.Image(), nullptr);
}

}  // namespace
}  // namespace kr
