// The admin listener (health, readiness, metrics), the access log's lines, and the names the
// service keeps rows for, against the real service.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/service_fixture.h"
#include "support/store_params.h"

namespace pellora::service::testing {
namespace {

using Json = nlohmann::json;

// GET `path` over plain HTTP on loopback; the whole answer as text ("" when none came).
std::string plainGet(int port, const std::string& path) {
  const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // Bounds each recv to 10 s. The read loop runs until the peer closes, so without this a
    // connection kept open would hang the test; on a time-out recv returns -1 and the text
    // received so far is returned.
    const timeval wait{10, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE would
    // end the whole test program.
    if (send(sock, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
      char chunk[4096];
      ssize_t got = 0;
      while ((got = recv(sock, chunk, sizeof chunk, 0)) > 0)
        answer.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(sock);
  return answer;
}

// The admin port from the "admin on http://127.0.0.1:PORT" line.
int adminPortOf(const std::string& out) {
  const std::string mark = "admin on http://127.0.0.1:";
  const auto at = out.find(mark);
  // stoi stops at the first character that is not a digit, so later output does no harm. A missing
  // line gives 0, which SetUp rejects.
  return at == std::string::npos ? 0 : std::stoi(out.substr(at + mark.size()));
}

class ServiceAdmin : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    PELLORA_SKIP_WITHOUT_STORE(GetParam());
    fixture = std::make_unique<ServiceFixture>(GetParam());
    auto args = fixture->serveArgs();
    // Port 0 lets the system pick a free port, which is why the real one has to be read from the
    // output. The second game gives the ping test another accepted name.
    args.insert(args.end(), {"--admin", "127.0.0.1:0", "--games", "pellora,other"});
    std::string failure;
    fixture->service = ServiceProcess::start(args, failure);
    ASSERT_TRUE(fixture->service) << failure;
    admin = adminPortOf(fixture->service->out());
    ASSERT_GT(admin, 0) << fixture->service->out();
    http = fixture->client();
  }
  // Members are destroyed in reverse order, so the client goes before the fixture that holds its
  // service.
  std::unique_ptr<ServiceFixture> fixture;
  std::unique_ptr<HttpsClient> http;
  int admin = 0;
};

TEST_P(ServiceAdmin, HealthReadinessAndMetrics) {
  // rfind with position 0 can match only at the very start, which makes it a prefix test on the
  // status line.
  EXPECT_EQ(plainGet(admin, "/healthz").rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(plainGet(admin, "/readyz").rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(plainGet(admin, "/nothing").rfind("HTTP/1.1 404", 0), 0u);
  // The public address serves none of it.
  EXPECT_EQ(http->get("/metrics").status, 404);

  SyncRequest sync;
  sync.player = testKey(6);
  sync.delta = 5;
  ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);
  ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);  // sent again: a replay
  // A number above the last one counts as applied, while the 1 sent after it is counted as
  // renumbered. With the first sync and its replay that makes two applied, one replayed and one
  // renumbered.
  sync.seq = 3;
  ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);
  sync.seq = 1;  // a reset record
  ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);
  ASSERT_EQ(http->get("/seasons.json").status, 200);

  // Read only after the requests above, because the counts are exact: four syncs, one seasons file
  // and the 404 for /metrics make 6. The plain requests to the admin port are not among them, and
  // the one open connection is the client's own.
  const std::string metrics = plainGet(admin, "/metrics");
  ASSERT_EQ(metrics.rfind("HTTP/1.1 200", 0), 0u) << metrics;
  for (const char* line : {
           "pellora_requests_total{route=\"sync\",status=\"200\"} 4\n",
           "pellora_requests_total{route=\"seasons\",status=\"200\"} 1\n",
           "pellora_requests_total{route=\"file\",status=\"404\"} 1\n",
           "pellora_syncs_total{kind=\"applied\"} 2\n",
           "pellora_syncs_total{kind=\"replayed\"} 1\n",
           "pellora_syncs_total{kind=\"renumbered\"} 1\n",
           "pellora_request_seconds_count 6\n",
           "pellora_request_seconds_bucket{le=\"+Inf\"} 6\n",
           "pellora_open_connections 1\n",
       }) {
    EXPECT_NE(metrics.find(line), std::string::npos) << line << " in\n" << metrics;
  }
  // Compares two truth values: the pool metric must be there on PostgreSQL and must be absent on
  // the other store.
  EXPECT_EQ(metrics.find("pellora_db_pool_in_use") != std::string::npos,
            GetParam() == StoreKind::postgres)
      << metrics;
}

// Rows only for the games and platforms named in the configuration.
TEST_P(ServiceAdmin, RefusesGamesAndPlatformsItDoesNotKeep) {
  SyncRequest sync;
  sync.player = testKey(7);
  // The 9 characters replaced are "pellora" with both its quotes. The position comes from a second
  // call of body(), so this relies on both calls giving the same text.
  const std::string unknownGame =
      std::string(sync.body()).replace(sync.body().find("\"pellora\""), 9, "\"nonesuch\"");
  EXPECT_EQ(http->post("/api/sync", unknownGame).status, 400);
  const struct {
    const char* body;
    long status;
  } pings[] = {
      {R"({"g":"pellora","p":"windows","n":1})", 204},
      {R"({"g":"other","p":"windows","n":0})", 204},
      {R"({"g":"nonesuch","p":"windows","n":1})", 400},
      {R"({"g":"pellora","p":"toaster","n":1})", 400},
  };
  for (const auto& ping : pings)
    EXPECT_EQ(http->post("/api/hello", ping.body, "text/plain").status, ping.status) << ping.body;
  auto statsArgs = fixture->storeArgs();
  statsArgs.insert(statsArgs.begin(), "stats");
  const Finished stats = ServiceProcess::run(statsArgs);
  ASSERT_EQ(stats.status, 0) << stats.err;
  const Json shown = Json::parse(stats.out);
  // The refused sync must not have left a key behind, and of the four pings only the two accepted
  // ones may have made rows.
  EXPECT_EQ(shown["keys"], 0);
  ASSERT_EQ(shown["pings"].size(), 2u) << stats.out;
  EXPECT_EQ(shown["pings"][0]["game"], "other");
  EXPECT_EQ(shown["pings"][1]["game"], "pellora");
}

// Every access-log line is one JSON object with the request's method, path, route, status,
// size and time, and nothing of the client.
TEST_P(ServiceAdmin, TheAccessLogIsOneJsonObjectALine) {
  SyncRequest sync;
  sync.player = testKey(8);
  ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);
  ASSERT_EQ(http->get("/releases/pellora-0.3.3-setup.exe").status, 200);
  // Stopped before the output is read, so that a log line still being written is not missed.
  fixture->service->terminate();
  std::istringstream lines(fixture->service->out());
  int logged = 0;
  for (std::string line; std::getline(lines, line);) {
    // The service's own messages share standard output with the access log and are not JSON.
    if (line.rfind("pellora-service:", 0) == 0) continue;
    // With exceptions turned off, a bad line parses to a discarded value, which is not an object,
    // so the assertion can show the line.
    const Json entry = Json::parse(line, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << line;
    std::vector<std::string> keys;
    for (const auto& [name, value] : entry.items())
      keys.push_back(name);
    // nlohmann's default object iterates in key order, so the expected names are alphabetical
    // whatever order the line has them in. An additional field fails too.
    EXPECT_EQ(keys, (std::vector<std::string>{"bytes", "method", "ms", "path", "route", "status",
                                              "time"}))
        << line;
    // Leaves out the key's first three characters, so a key logged without them is found as well.
    EXPECT_EQ(line.find(sync.player.substr(3)), std::string::npos);
    EXPECT_EQ(line.find("127.0.0.1"), std::string::npos);
    ++logged;
  }
  EXPECT_EQ(logged, 2);
}

PELLORA_INSTANTIATE_FOR_BOTH_STORES(ServiceAdmin);

}  // namespace
}  // namespace pellora::service::testing
