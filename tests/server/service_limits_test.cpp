// Clients that trickle, stall or send too much against the real service: none of them may
// hold it, delay a player's request, or keep it from stopping.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "support/service_fixture.h"
#include "support/tls_client.h"

namespace pellora::service::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kSlowHead =
    "POST /api/sync HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
    "Content-Length: 2\r\n\r\n{}";

// Clients that each send one byte of their request head every 2 s, on a thread of their own,
// until told to stop.
class SlowClients {
 public:
  SlowClients(int port, int count) {
    for (int i = 0; i < count; ++i)
      connections_.push_back(std::make_unique<TlsConnection>(port));
    thread_ = std::thread([this] {
      for (std::size_t at = 0; !stop_ && at < kSlowHead.size(); ++at) {
        for (auto& connection : connections_) {
          if (connection->open()) (void)connection->send(kSlowHead.substr(at, 1));
        }
        ++sent_;
        for (int wait = 0; wait < 20 && !stop_; ++wait)
          std::this_thread::sleep_for(100ms);
      }
    });
  }
  ~SlowClients() {
    stop_ = true;
    thread_.join();
  }
  [[nodiscard]] int handshaken() const {
    int open = 0;
    for (const auto& connection : connections_)
      open += connection->open() ? 1 : 0;
    return open;
  }
  [[nodiscard]] int bytesSent() const { return sent_; }

 private:
  std::vector<std::unique_ptr<TlsConnection>> connections_;
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::thread thread_;
};

// 40 clients trickle their heads; a player syncs meanwhile and is answered while they are
// still at it, and a stop ends the service while they hang on.
TEST(ServiceLimits, SlowClientsDelayNobodyAndDoNotHoldAStop) {
  ServiceFixture fixture;
  fixture.start();
  SlowClients slow(fixture.service->port(), 40);
  ASSERT_EQ(slow.handshaken(), 40);
  auto http = fixture.client();
  SyncRequest sync;
  sync.player = testKey(4);
  for (int seq = 1; seq <= 5; ++seq) {
    sync.seq = seq;
    sync.delta = 1;
    const Reply reply = http->post("/api/sync", sync.body());
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("\"gems\":" + std::to_string(seq)), std::string::npos) << reply.body;
  }
  // Every answer came before the slow heads could have been whole.
  EXPECT_LT(slow.bytesSent(), static_cast<int>(kSlowHead.size()));
  kill(fixture.service->pid(), SIGTERM);
  EXPECT_EQ(fixture.service->waitExit(10s), 0);
  EXPECT_NE(fixture.service->err().find("stopped"), std::string::npos);
}

// A head that has not arrived whole within the deadline is given up: the connection closes.
TEST(ServiceLimits, AHeadThatTricklesIsCutAtTheDeadline) {
  ServiceFixture fixture;
  fixture.start();
  TlsConnection trickle(fixture.service->port());
  ASSERT_TRUE(trickle.open());
  const auto started = std::chrono::steady_clock::now();
  bool cut = false;
  for (std::size_t at = 0; at < kSlowHead.size() && !cut; ++at) {
    cut = !trickle.send(kSlowHead.substr(at, 1)) || trickle.closedByPeer(1s);
  }
  EXPECT_TRUE(cut) << "the whole head went in, a byte a second";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  EXPECT_EQ(fixture.client()->get("/seasons.json").status, 200);
}

TEST(ServiceLimits, RefusesHeadsAndBodiesOverTheLimits) {
  ServiceFixture fixture;
  fixture.start();
  std::string manyFields;
  for (int i = 0; i < 65; ++i)
    manyFields += "X-Field-" + std::to_string(i) + ": 1\r\n";
  const struct {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"a head over 8 KiB",
       "GET /seasons.json HTTP/1.1\r\nHost: a\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n",
       431},
      {"a path over 8 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n", 431},
      {"65 fields", "GET /seasons.json HTTP/1.1\r\nHost: a\r\n" + manyFields + "\r\n", 431},
      {"a declared body over 64 KiB",
       "POST /api/sync HTTP/1.1\r\nHost: a\r\nContent-Length: 65537\r\n\r\n{", 413},
      {"a chunked body over 64 KiB",
       "POST /api/hello HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n10001\r\n" +
           std::string(65537, 'a') + "\r\n0\r\n\r\n",
       413},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"just under the limits: an unknown path",
       "GET /" + std::string(7000, 'a') + " HTTP/1.1\r\nHost: a\r\n" +
           manyFields.substr(0, manyFields.find("X-Field-62")) + "\r\n",
       404},
  };
  for (const auto& c : cases) {
    TlsConnection connection(fixture.service->port());
    ASSERT_TRUE(connection.open()) << c.what;
    (void)connection.send(c.request);
    const std::string answer = connection.readAll(5s);
    EXPECT_EQ(statusOf(answer), c.status) << c.what << ": " << answer.substr(0, 200);
  }
  EXPECT_EQ(fixture.client()->get("/seasons.json").status, 200);
}

// One address may hold only so many connections; the next is closed unanswered, and a place
// that frees up can be taken again.
TEST(ServiceLimits, ConnectionsPerAddressAreCapped) {
  ServiceFixture fixture;
  auto args = fixture.serveArgs();
  args.insert(args.end(), {"--per-address", "4"});
  std::string failure;
  fixture.service = ServiceProcess::start(args, failure);
  ASSERT_TRUE(fixture.service) << failure;
  std::vector<std::unique_ptr<TlsConnection>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<TlsConnection>(fixture.service->port()));
    ASSERT_TRUE(held.back()->open()) << i;
  }
  EXPECT_FALSE(TlsConnection(fixture.service->port()).open());
  EXPECT_EQ(fixture.client()->get("/seasons.json").status, 0);
  held.pop_back();
  bool again = false;
  for (int tries = 0; tries < 50 && !again; ++tries) {
    again = fixture.client()->get("/seasons.json").status == 200;
    if (!again) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(again);
}

}  // namespace
}  // namespace pellora::service::testing
