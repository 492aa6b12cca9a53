/*
 * Runs a table of links through CheckLink and compares, for each row, the verdict and a fragment
 * that the refusal reason has to contain.
 */
#include "engine/host/link_policy.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(LinkPolicy, AllowsStoreAndWebLinksOnly) {
  const struct {
    std::string url;
    bool allowed;
    const char* reasonHas;
  } cases[] = {
      {"market://details?id=com.kickramp.game", true, ""},
      {"market://search?q=pub:Pellomar", true, ""},
      {"https://example.org/privacy", true, ""},
      {"HTTP://EXAMPLE.ORG/", true, ""},
      // Shell characters are data: the link is one argument, never a command line.
      {"https://example.org/a;rm -rf ~&x=$(id)|`id`'\"<>", true, ""},
      {"", false, "empty link"},
      {"javascript:alert(1)", false, "scheme \"javascript\" is not allowed"},
      {"file:///etc/passwd", false, "scheme \"file\" is not allowed"},
      {"intent://scan/#Intent;scheme=zxing;end", false, "scheme \"intent\" is not allowed"},
      {"xdg-open://x", false, "scheme \"xdg-open\" is not allowed"},
      {"--help", false, "no scheme"},
      {"-https://example.org", false, "no scheme"},
      {"://example.org", false, "no scheme"},
      {"example.org/page", false, "no scheme"},
      {"http:example.org", false, "no \"//\" after \"http:\""},
      {"market://", false, "nothing after \"market://\""},
      {"https://example.org/\nforged log line", false, "control character at offset 20"},
      {std::string("https://example.org/\0x", 22), false, "control character at offset 20"},
      {"https://example.org/" + std::string(kMaxLinkBytes - 20, 'a'), true, ""},
      {"https://example.org/" + std::string(kMaxLinkBytes - 19, 'a'), false, "longer than 8 KiB (8193 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    LinkCheck r = CheckLink(c.url);
    EXPECT_EQ(r.allowed, c.allowed);
    // An empty fragment is found in any reason, so for allowed rows this proves nothing; the
    // emptiness check below covers them.
    EXPECT_NE(r.reason.find(c.reasonHas), std::string::npos) << r.reason;
    if (c.allowed) {
      EXPECT_TRUE(r.reason.empty());
    }
  }
}

}  // namespace
}  // namespace kr
