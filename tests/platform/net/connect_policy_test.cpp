#include "platform/net/connect_policy.h"

#include <gtest/gtest.h>

namespace pellora::net {
namespace {

const ConnectPolicy& policy() {
  static const ConnectPolicy p({"https://play.brenvo.com", "https://brenvo.com:443/",
                                "https://127.0.0.1:8443", "http://plain.example"});
  return p;
}

struct Case {
  const char* url;
  const char* reached;  // the address asked for, or nullptr when refused
};

TEST(ConnectPolicy, OnlyHttpsOnTheGivenOriginsLeavesTheProgram) {
  const Case cases[] = {
      // The service and the site, as the game writes them.
      {"https://play.brenvo.com/api/sync", "https://play.brenvo.com:443/api/sync"},
      {"https://play.brenvo.com/seasons.json?x=1#top",
       "https://play.brenvo.com:443/seasons.json?x=1"},
      {"https://play.brenvo.com", "https://play.brenvo.com:443/"},
      {"https://play.brenvo.com:443/api/hello", "https://play.brenvo.com:443/api/hello"},
      {"https://play.brenvo.com?q", "https://play.brenvo.com:443/?q"},
      {"https://brenvo.com/games/x/", "https://brenvo.com:443/games/x/"},
      {"https://127.0.0.1:8443/api/sync", "https://127.0.0.1:8443/api/sync"},
      // Scheme and host names are not case-sensitive: the same origin.
      {"HTTPS://PLAY.Brenvo.COM/api/sync", "https://play.brenvo.com:443/api/sync"},
      // Plain http, also on an allowed host and on a host given as http.
      {"http://play.brenvo.com/api/sync", nullptr},
      {"http://plain.example/", nullptr},
      {"https://plain.example/", nullptr},
      // Other hosts, including ones that merely contain or extend an allowed name.
      {"https://evil.example/api/sync", nullptr},
      {"https://play.brenvo.com.evil.example/", nullptr},
      {"https://evilplay.brenvo.com/", nullptr},
      {"https://www.brenvo.com/", nullptr},
      // Other ports.
      {"https://play.brenvo.com:8443/api/sync", nullptr},
      {"https://127.0.0.1:8444/api/sync", nullptr},
      {"https://127.0.0.1/api/sync", nullptr},
      {"https://play.brenvo.com:0/", nullptr},
      {"https://play.brenvo.com:99999/", nullptr},
      {"https://play.brenvo.com:/", nullptr},
      {"https://play.brenvo.com:+443/", nullptr},
      // User information in front of or instead of the host.
      {"https://play.brenvo.com@evil.example/", nullptr},
      {"https://service@play.brenvo.com/", nullptr},
      {"https://user:pass@play.brenvo.com/", nullptr},
      {"https://play.brenvo.com:443@evil.example/", nullptr},
      // A trailing dot names the same machine but another origin; refused.
      {"https://play.brenvo.com./api/sync", nullptr},
      {"https://play..brenvo.com/", nullptr},
      // IP literals other than an allowed one, and other spellings of an allowed one.
      {"https://93.184.216.34/", nullptr},
      {"https://127.1:8443/", nullptr},
      {"https://0x7f.0.0.1:8443/", nullptr},
      {"https://2130706433:8443/", nullptr},
      {"https://[::1]:8443/", nullptr},
      {"https://[::ffff:127.0.0.1]:8443/", nullptr},
      // Other schemes.
      {"file:///etc/passwd", nullptr},
      {"data:text/plain,hello", nullptr},
      {"ftp://play.brenvo.com/", nullptr},
      {"//play.brenvo.com/api/sync", nullptr},
      {"https:play.brenvo.com/api/sync", nullptr},
      {"https:/play.brenvo.com/", nullptr},
      {"", nullptr},
      // Escapes, blanks, control characters and backslashes that parsers read differently.
      {"https://play%2ebrenvo.com/", nullptr},
      {"https://play.brenvo.com\\@evil.example/", nullptr},
      {"https://evil.example\\.play.brenvo.com/", nullptr},
      {"https://play.brenvo.com /", nullptr},
      {"https://play.brenvo.com/\r\nHost: evil", nullptr},
      {"https://pläy.brenvo.com/", nullptr},
      {"https://play_brenvo.com/", nullptr},
      {"https://[::1/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const ConnectPolicy::Verdict verdict = policy().check(c.url);
    if (c.reached == nullptr) {
      EXPECT_FALSE(verdict.url.has_value()) << *verdict.url;
      EXPECT_EQ(verdict.error.rfind("refused: ", 0), 0u) << verdict.error;
    } else {
      ASSERT_TRUE(verdict.url.has_value()) << verdict.error;
      EXPECT_EQ(*verdict.url, c.reached);
      EXPECT_TRUE(verdict.error.empty());
    }
  }
}

TEST(ConnectPolicy, OriginsThatAreNotHttpsAllowNothing) {
  EXPECT_EQ(policy().origins(),
            (std::vector<std::string>{"https://play.brenvo.com:443", "https://brenvo.com:443",
                                      "https://127.0.0.1:8443"}));
  const ConnectPolicy none;
  EXPECT_FALSE(none.check("https://play.brenvo.com/").url.has_value());
}

TEST(ConnectPolicy, ParsedAddressKeepsPathAndQueryAndDropsTheFragment) {
  const AddressParse parsed = parseHttpsAddress("https://[::1]:9/a/b?c=d#e");
  ASSERT_TRUE(parsed.address.has_value()) << parsed.error;
  EXPECT_EQ(parsed.address->host, "[::1]");
  EXPECT_EQ(parsed.address->port, 9);
  EXPECT_EQ(parsed.address->target, "/a/b?c=d");
  EXPECT_EQ(parsed.address->url(), "https://[::1]:9/a/b?c=d");
}

}  // namespace
}  // namespace pellora::net
