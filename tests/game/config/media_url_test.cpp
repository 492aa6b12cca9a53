/*
 * Drives ResolveMediaUrl with a document's address and a reference found in it, then checks
 * FileUrl and UrlScheme on their own. The resolver returns the address and tells of a refusal
 * through the reason string, so a table row checks both. What is refused depends on the scheme of
 * the document as well as that of the reference.
 */
#include "game/config/media_url.h"

#include <gtest/gtest.h>

namespace kickramp {
namespace {

struct Case {
  const char* document;
  const char* reference;
  const char* want;  // "" = refused (or empty)
  // Kept apart from `want` because an empty result has two meanings: an empty reference gives ""
  // without a reason, a refused one gives "" with a reason.
  bool refused;
};

TEST(MediaUrl, ResolvesAgainstTheDocumentAndKeepsServersOffLocalFiles) {
  // For "../images/a.png" in /ads2018/Driving.xml the file name is dropped, ".." removes ads2018,
  // and /images/a.png remains on the same host.
  const Case cases[] = {
      // Absolute web addresses pass from any document, unchanged.
      {"http://cfg.example/ads2018/Driving.xml", "https://cdn.example/a.png", "https://cdn.example/a.png", false},
      {"file:///srv/ads2018/Driving.xml", "HTTP://cdn.example/a.png", "HTTP://cdn.example/a.png", false},
      // Relative references, as a web page's.
      {"http://cfg.example/ads2018/Driving.xml", "img/a.png", "http://cfg.example/ads2018/img/a.png", false},
      {"http://cfg.example/ads2018/Driving.xml", "../images/a.png", "http://cfg.example/images/a.png", false},
      {"http://cfg.example:8080/ads2018/x.xml?v=2", "a.png?s=1", "http://cfg.example:8080/ads2018/a.png?s=1", false},
      {"http://cfg.example/ads2018/x.xml", "/promo/a.png", "http://cfg.example/promo/a.png", false},
      {"http://cfg.example/ads2018/x.xml", "//cdn.example/a.png", "http://cdn.example/a.png", false},
      {"http://cfg.example/a/x.xml", "./b/./c.png", "http://cfg.example/a/b/c.png", false},
      // Dot segments never climb above the root.
      {"http://cfg.example/ads2018/x.xml", "../../../../etc/passwd", "http://cfg.example/etc/passwd", false},
      {"file:///srv/server/ads2018/x.xml", "../images/a.png", "file:///srv/server/images/a.png", false},
      {"file:///srv/server/ads2018/x.xml", "../../../../etc/passwd", "file:///etc/passwd", false},
      // A downloaded document may not name a local file, nor any other scheme.
      {"http://cfg.example/ads2018/x.xml", "file:///etc/passwd", "", true},
      {"https://cfg.example/ads2018/x.xml", "FILE:///home/user/.ssh/id_rsa", "", true},
      {"http://cfg.example/ads2018/x.xml", "ftp://cdn.example/a.png", "", true},
      {"file:///srv/x.xml", "javascript:alert(1)", "", true},
      {"file:///srv/x.xml", "file:///srv/videos/a.mp4", "file:///srv/videos/a.mp4", false},
      // Nothing to resolve.
      {"http://cfg.example/x.xml", "", "", false},
      {"no-scheme/x.xml", "a.png", "", true},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(ResolveMediaUrl(c.document, c.reference, why), c.want) << c.document << " + " << c.reference;
    EXPECT_EQ(!why.empty(), c.refused) << c.document << " + " << c.reference << ": " << why;
  }
}

TEST(MediaUrl, FileUrlsEncodeWhatAPathMayHold) {
  EXPECT_EQ(FileUrl("/opt/kick ramp/content/server/"), "file:///opt/kick%20ramp/content/server/");
  // '#' and '?' would start a fragment or a query and '%' an escape, so in a path they become %23,
  // %3F and %25, while the slashes stay as separators.
  EXPECT_EQ(FileUrl("/a/b#c?d%e"), "file:///a/b%23c%3Fd%25e");
  EXPECT_EQ(UrlScheme("HTTPS://x"), "https");
  EXPECT_EQ(UrlScheme("/plain/path"), "");
  // A scheme has to begin with a letter, so this text counts as having none.
  EXPECT_EQ(UrlScheme("1http://x"), "");
}

}  // namespace
}  // namespace kickramp
