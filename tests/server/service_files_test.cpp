// Files, the usage ping and the stats command against the real service.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "support/bad_bodies.h"
#include "support/service_fixture.h"
#include "support/store_params.h"

namespace pellora::service::testing {
namespace {

using Json = nlohmann::json;

class ServiceFiles : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    PELLORA_SKIP_WITHOUT_STORE(GetParam());
    fixture = std::make_unique<ServiceFixture>(GetParam());
    fixture->start();
    http = fixture->client();
  }
  std::unique_ptr<ServiceFixture> fixture;
  std::unique_ptr<HttpsClient> http;
};

std::string utcToday() {
  // system_clock counts from the Unix epoch in UTC, so rounding down to whole days gives the UTC
  // date whatever the machine's time zone.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{today};
  char text[16];
  // Zero padding matters, as the text is compared with the stats output: the fifth of March must
  // end in "-03-05".
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

TEST_P(ServiceFiles, ServesTheSeasonsFileAndTheManifestUncached) {
  for (const char* path : {"/seasons.json", "/updates/pellora/windows.json"}) {
    const Reply reply = http->get(path);
    EXPECT_EQ(reply.status, 200) << path;
    EXPECT_EQ(reply.header("cache-control"), "no-store") << path;
    EXPECT_EQ(reply.header("content-type"), "application/json") << path;
    // The leading slash has to go: joining a folder with an absolute path discards the folder, and
    // the file would be looked up from the root.
    EXPECT_EQ(reply.body, readFile(fixture->content / std::string(path).substr(1))) << path;
  }
}

TEST_P(ServiceFiles, ServesReleaseFilesWithTheirLength) {
  const Reply reply = http->get("/releases/pellora-0.3.3-setup.exe");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.header("content-length"), std::to_string(fixture->release.size()));
  EXPECT_EQ(reply.body, fixture->release);
  // The answer to HEAD must state the same length as GET, although no file content comes with it.
  const Reply head = http->head("/releases/pellora-0.3.3-setup.exe");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.header("content-length"), std::to_string(fixture->release.size()));
  EXPECT_EQ(http->get("/releases/pellora-9.9.9-setup.exe").status, 404);
}

TEST_P(ServiceFiles, NothingOutsideTheContentFolderIsEverServed) {
  // The same escape is tried in several spellings, since a check made before percent-decoding
  // would miss some: %2e is a dot, %2F a slash and %5c a backslash. In the last path %00 decodes
  // to a NUL byte, where a C string would end and leave "/seasons.json".
  for (const char* path : {
           "/../secret.txt",
           "/%2e%2e/secret.txt",
           "/%2E%2E%2Fsecret.txt",
           "/updates/../../secret.txt",
           "/updates/pellora/%2e%2e/%2e%2e/%2e%2e/secret.txt",
           "/..%5csecret.txt",
           "/link-out.json",
           "/up/secret.txt",
           "/.hidden.json",
           "/updates",
           "/updates/",
           "/releases/",
           "/",
           "//secret.txt",
           "/seasons.json%00.txt",
       }) {
    const Reply reply = http->get(path);
    // Either status will do, as a path may be refused as malformed or simply not found. What
    // counts is that the body holds neither the secret nor a file name from the releases folder.
    EXPECT_TRUE(reply.status == 404 || reply.status == 400) << path << " gave " << reply.status;
    EXPECT_EQ(reply.body.find(kSecret), std::string::npos) << path;
    EXPECT_EQ(reply.body.find("pellora-0.3.3-setup.exe"), std::string::npos)
        << path << ": no listings";
  }
}

TEST_P(ServiceFiles, AnEditedSeasonsFileIsServedOnlyWhenValid) {
  // Here "v" is a string and not the number 1, so the file is invalid and the earlier content,
  // dated 2026-11-28, must still be served.
  writeFile(fixture->content / "seasons.json", R"({"v":"1","seasons":[]})");
  EXPECT_EQ(Json::parse(http->get("/seasons.json").body)["updated"], "2026-11-28");
  writeFile(fixture->content / "seasons.json", seasonsFileText("2026-12-10"));
  // There is no restart or wait after the write, so the very next request has to see the new file.
  EXPECT_EQ(Json::parse(http->get("/seasons.json").body)["updated"], "2026-12-10");
  std::filesystem::remove(fixture->content / "seasons.json");
  // Even with the file gone, the last valid content stays in use.
  EXPECT_EQ(Json::parse(http->get("/seasons.json").body)["updated"], "2026-12-10");
}

TEST_P(ServiceFiles, PingsAreCountedAndShownByStats) {
  // "n":1 is counted under "first" and "n":0 under "returning". The loop sends one and two of
  // them, and the single ping after it brings the totals to 2 and 2.
  const std::string first = R"({"g":"pellora","p":"windows","n":1})";
  const std::string again = R"({"g":"pellora","p":"windows","n":0})";
  for (const auto* body : {&first, &again, &again}) {
    const Reply reply = http->post("/api/hello", *body, "text/plain");
    EXPECT_EQ(reply.status, 204);
    EXPECT_TRUE(reply.body.empty());
  }
  EXPECT_EQ(http->post("/api/hello", R"({"g":"pellora","p":"windows","n":1})", "text/plain").status,
            204);
  // Only the games and platforms of the configuration are counted.
  EXPECT_EQ(http->post("/api/hello", R"({"g":"other","p":"linux","n":1})", "text/plain").status,
            400);
  // None of these may change the counts, which the exact comparison at the end would show.
  for (const auto& bad : badHelloBodies()) {
    EXPECT_EQ(http->post("/api/hello", bad.body, "text/plain").status, 400) << bad.what;
  }
  // Stores one player, which is the single key that stats must report.
  SyncRequest sync;
  sync.player = testKey(3);
  ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);

  // Read while the service runs, as an operator would.
  auto statsArgs = fixture->storeArgs();
  // The subcommand has to come before the store options.
  statsArgs.insert(statsArgs.begin(), "stats");
  const Finished stats = ServiceProcess::run(statsArgs);
  ASSERT_EQ(stats.status, 0) << stats.err;
  const Json shown = Json::parse(stats.out);
  EXPECT_EQ(shown["keys"], 1);
  const std::string today = utcToday();
  // Compares the whole array, so an extra row, such as one for the refused "other" on linux, fails
  // as surely as a wrong count.
  EXPECT_EQ(shown["pings"], Json::parse(R"([{"day":")" + today +
                                        R"(","game":"pellora","platform":"windows","first":2,)"
                                        R"("returning":2}])"));
}

TEST_P(ServiceFiles, AnswersOtherPathsAndMethodsWithErrors) {
  EXPECT_EQ(http->post("/api/unknown", "{}").status, 404);
  // A known path with the wrong method is answered like an unknown path, with 404 and not 405.
  EXPECT_EQ(http->get("/api/sync").status, 404);
  EXPECT_EQ(http->post("/seasons.json", "{}").status, 404);
}

PELLORA_INSTANTIATE_FOR_BOTH_STORES(ServiceFiles);

}  // namespace
}  // namespace pellora::service::testing
