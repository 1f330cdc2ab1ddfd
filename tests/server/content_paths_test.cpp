/*
 * Calls the parsers for content paths and command lines directly, with no process or socket
 * involved. A URL path comes back either as its list of components or as nothing, and an argument
 * list as serve options, stats options or an error text. The refused inputs matter as much as the
 * accepted ones, since they fix where parsing has to give up.
 */
#include <gtest/gtest.h>

#include "command_line.h"
#include "content_files.h"

namespace pellora::service {
namespace {

TEST(ContentPaths, SplitsOnlyPathsThatStayInside) {
  EXPECT_EQ(contentPathParts("/seasons.json"), (std::vector<std::string>{"seasons.json"}));
  EXPECT_EQ(contentPathParts("/updates/pellora/windows.json"),
            (std::vector<std::string>{"updates", "pellora", "windows.json"}));
  // Each path breaks a rule of its own: "/a/../../x" climbs above its start, "/updates//pellora"
  // has an empty component, and the backslash and colon cases would mean something to a Windows
  // file system.
  for (const char* path : {"", "seasons.json", "/", "/updates/", "//seasons.json", "/../x",
                           "/a/../../x", "/./seasons.json", "/.hidden", "/a/.git/config",
                           "/a\\..\\x", "/c:/x", "/a\nb", "/updates//pellora"}) {
    EXPECT_FALSE(contentPathParts(path)) << path;
  }
}

TEST(ContentPaths, MediaTypesByExtension) {
  EXPECT_EQ(contentTypeFor("/seasons.json"), "application/json");
  EXPECT_EQ(contentTypeFor("/r/pellora-0.3.3-setup.exe"),
            "application/vnd.microsoft.portable-executable");
  EXPECT_EQ(contentTypeFor("/r/pellora.msi"), "application/x-msi");
  EXPECT_EQ(contentTypeFor("/r/pellora.zip"), "application/zip");
  // The last extension decides, so a ".zip.minisig" file is text and not a zip.
  EXPECT_EQ(contentTypeFor("/r/pellora.zip.minisig"), "text/plain");
  EXPECT_EQ(contentTypeFor("/r/blob"), "application/octet-stream");
}

TEST(CommandLine, ReadsServeAndStats) {
  const auto serve =
      readCommandLine({"--listen", "0.0.0.0:8443", "--data", "d", "--content", "c", "--tls-cert",
                       "cert.pem", "--tls-key", "key.pem", "--workers", "8", "--fsync"});
  ASSERT_TRUE(serve.serve) << serve.error;
  EXPECT_EQ(serve.serve->host, "0.0.0.0");
  EXPECT_EQ(serve.serve->port, 8443);
  EXPECT_EQ(serve.serve->workers, 8u);
  EXPECT_TRUE(serve.serve->fsync);
  EXPECT_EQ(serve.serve->keyFile, "key.pem");

  const auto stats = readCommandLine({"stats", "--data", "d"});
  ASSERT_TRUE(stats.stats) << stats.error;
  EXPECT_EQ(stats.stats->data, "d");

  // Among these, "8443" has no host, 70000 is above the highest port, 65535, and the last list
  // ends before the value of --data.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {},
           {"stats"},
           {"--listen", "127.0.0.1:8443", "--data", "d"},
           {"--listen", "8443", "--data", "d", "--content", "c", "--tls-cert", "a", "--tls-key",
            "b"},
           {"--listen", "127.0.0.1:70000", "--data", "d", "--content", "c", "--tls-cert", "a",
            "--tls-key", "b"},
           {"--data", "d", "--bogus", "x"},
           {"stats", "--data"},
       }) {
    const auto read = readCommandLine(bad);
    EXPECT_FALSE(read.serve || read.stats);
    EXPECT_FALSE(read.error.empty());
  }
}

TEST(CommandLine, ListenAddresses) {
  std::string host;
  int port = -1;
  ASSERT_TRUE(readListenAddress("[::1]:443", host, port));
  EXPECT_EQ(host, "::1");
  EXPECT_EQ(port, 443);
  ASSERT_TRUE(readListenAddress("localhost:0", host, port));
  EXPECT_EQ(port, 0);
  // Without brackets, the colon before the port cannot be told from those of the IPv6 address.
  EXPECT_FALSE(readListenAddress("::1:443", host, port));
  EXPECT_FALSE(readListenAddress(":443", host, port));
  // A number followed by other characters must fail as a whole, not be read as port 44.
  EXPECT_FALSE(readListenAddress("host:44a", host, port));
}

}  // namespace
}  // namespace pellora::service
