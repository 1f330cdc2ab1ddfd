// Starting and stopping the real service: what it refuses, and a clean stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "support/service_fixture.h"
#include "support/store_params.h"

namespace pellora::service::testing {
namespace {

// One line on standard error, exit status 1.
void expectRefusal(const Finished& run, const std::string& says) {
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err.find("pellora-service: "), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("listening"), std::string::npos) << run.out;
}

std::vector<std::string> replaced(std::vector<std::string> args, const std::string& option,
                                  const std::string& value) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == option) args[i + 1] = value;
  }
  return args;
}

// The same arguments with `--database URL` in place of `--data DIR`.
std::vector<std::string> onDatabase(std::vector<std::string> args, const std::string& url) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--data") continue;
    args[i] = "--database";
    args[i + 1] = url;
  }
  return args;
}

TEST(ServiceStartup, RefusesAnInvalidOrMissingSeasonsFile) {
  ServiceFixture fixture;
  const std::string invalid[] = {
      R"({"v":"1","seasons":[]})",
      R"({"v":1,"seasons":[{"id":"Winter","name":"W","palette":{"base":"#ffffff"}}]})",
      R"({"v":1,"seasons":[{"id":"winter","name":"W","palette":{"base":"#fff"}}]})",
      "not json",
  };
  for (const auto& text : invalid) {
    writeFile(fixture.content / "seasons.json", text);
    expectRefusal(ServiceProcess::run(fixture.serveArgs()), "not a valid seasons file");
  }
  std::filesystem::remove(fixture.content / "seasons.json");
  expectRefusal(ServiceProcess::run(fixture.serveArgs()), "seasons.json");
  expectRefusal(ServiceProcess::run(replaced(fixture.serveArgs(), "--content",
                                             (fixture.folder / "nowhere").string())),
                "content folder");
}

TEST(ServiceStartup, RefusesACertificateOrKeyItCannotUse) {
  ServiceFixture fixture;
  const auto missing = (fixture.folder / "missing.pem").string();
  expectRefusal(ServiceProcess::run(replaced(fixture.serveArgs(), "--tls-cert", missing)),
                "certificate");
  expectRefusal(ServiceProcess::run(replaced(fixture.serveArgs(), "--tls-key", missing)),
                "TLS key");
  expectRefusal(ServiceProcess::run(replaced(fixture.serveArgs(), "--tls-key",
                                             fixture.certs.otherKeyFile.string())),
                "does not belong");
  // A key under a pass phrase is refused at once, never asked for.
  expectRefusal(ServiceProcess::run(replaced(fixture.serveArgs(), "--tls-key",
                                             fixture.certs.lockedKeyFile.string())),
                "cannot read the TLS key");
  writeFile(fixture.folder / "garbage.pem", "-----BEGIN CERTIFICATE-----\nnope\n");
  expectRefusal(ServiceProcess::run(replaced(fixture.serveArgs(), "--tls-cert",
                                             (fixture.folder / "garbage.pem").string())),
                "certificate");
}

TEST(ServiceStartup, RefusesAPortThatIsTaken) {
  ServiceFixture fixture;
  fixture.start();
  const int port = fixture.service->port();
  ServiceFixture second;
  expectRefusal(ServiceProcess::run(second.serveArgs(port)), "cannot listen");
  // The first one is unharmed.
  EXPECT_EQ(fixture.client()->get("/seasons.json").status, 200);
}

TEST(ServiceStartup, WrongCommandLinesPrintUsage) {
  const Finished run = ServiceProcess::run({"--listen", "127.0.0.1:1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
}

class ServiceRestart : public ::testing::TestWithParam<StoreKind> {};

TEST_P(ServiceRestart, StopsCleanlyOnSigtermAndSigint) {
  PELLORA_SKIP_WITHOUT_STORE(GetParam());
  for (int signal : {SIGTERM, SIGINT}) {
    ServiceFixture fixture(GetParam());
    fixture.start();
    auto http = fixture.client();
    SyncRequest sync;
    sync.player = testKey(9);
    sync.delta = 11;
    ASSERT_EQ(http->post("/api/sync", sync.body()).status, 200);  // its connection stays open
    kill(fixture.service->pid(), signal);
    // It ends by itself (a hang would be killed after the limit and fail here).
    EXPECT_EQ(fixture.service->waitExit(std::chrono::seconds(30)), 0);
    EXPECT_NE(fixture.service->err().find("stopped"), std::string::npos);
    // What it answered is kept.
    fixture.start();
    sync.seq = 2;
    sync.delta = 0;
    EXPECT_NE(fixture.client()->post("/api/sync", sync.body()).body.find("\"gems\":11"),
              std::string::npos);
  }
}

PELLORA_INSTANTIATE_FOR_BOTH_STORES(ServiceRestart);

// A database it cannot reach is refused in one line that names the database and host but
// never the password of the connection string.
TEST(ServiceStartup, RefusesADatabaseItCannotReachWithoutShowingThePassword) {
  ServiceFixture fixture;
  const std::string password = "s3cret-in-the-url";
  const std::string url =
      "postgresql://pellora:" + password + "@127.0.0.1:1/accounts?connect_timeout=5";
  const Finished run = ServiceProcess::run(onDatabase(fixture.serveArgs(), url));
  expectRefusal(run, "cannot connect to the database accounts on 127.0.0.1");
  EXPECT_EQ((run.out + run.err).find(password), std::string::npos) << run.err;
  const Finished stats = ServiceProcess::run({"stats", "--database", url});
  EXPECT_EQ(stats.status, 1);
  EXPECT_EQ((stats.out + stats.err).find(password), std::string::npos) << stats.err;
}

TEST(ServiceStartup, TakesExactlyOneStore) {
  ServiceFixture fixture;
  const std::string url = "postgresql://127.0.0.1:1/accounts";
  auto both = fixture.serveArgs();
  both.insert(both.end(), {"--database", url});
  auto fsyncOnDatabase = onDatabase(fixture.serveArgs(), url);
  fsyncOnDatabase.push_back("--fsync");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {both, "one of --data and --database"},
      {{"stats"}, "one of --data and --database"},
      {{"stats", "--data", "a", "--database", url}, "one of --data and --database"},
      {fsyncOnDatabase, "--fsync is for --data"},
  };
  for (const auto& [args, says] : cases) {
    const Finished run = ServiceProcess::run(args);
    EXPECT_EQ(run.status, 2) << says;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
  }
}

TEST(ServiceStartup, AStopFinishesTheDownloadInFlight) {
  ServiceFixture fixture;
  fixture.start();
  // Far more than the socket buffers between the two hold, so the service is still writing
  // when it is told to stop (the 200 kB release fits in them and hid a stop that cut it off).
  std::string large(12 << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<char>(i * 131 >> 7);
  writeFile(fixture.content / "releases/large.exe", large);
  auto http = fixture.client();
  http->setReceiveLimit(4 << 20);  // about three seconds
  Reply download;
  std::thread reader([&] { download = http->get("/releases/large.exe"); });
  while (http->received() == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(fixture.service->pid(), SIGTERM);
  // While it lets the download finish, anything new is turned away with 503.
  int meanwhile = 200;
  auto asker = fixture.client();
  for (int tries = 0; tries < 100 && meanwhile == 200; ++tries) {
    meanwhile = asker->get("/seasons.json").status;
    if (meanwhile == 200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(meanwhile, 503);
  reader.join();
  EXPECT_EQ(fixture.service->waitExit(std::chrono::seconds(30)), 0);
  EXPECT_EQ(download.status, 200);
  EXPECT_EQ(download.body.size(), large.size());
  EXPECT_TRUE(download.body == large);
  // Nothing new is taken once it has stopped.
  EXPECT_EQ(fixture.client()->get("/seasons.json").status, 0);
}

// A client that connects and then says nothing must not hold a worker for ever: the read
// time-out drops it (a service without one would keep the socket open past the wait below).
TEST(ServiceLimits, ASilentConnectionIsDropped) {
  ServiceFixture fixture;
  fixture.start();
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(fixture.service->port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const timeval wait{30, 0};
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char byte = 0;
  EXPECT_EQ(recv(sock, &byte, 1, 0), 0) << "the service closed the silent connection";
  close(sock);
  EXPECT_EQ(fixture.client()->get("/seasons.json").status, 200);
}

}  // namespace
}  // namespace pellora::service::testing
