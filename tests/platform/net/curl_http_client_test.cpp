// The real network client against a TLS server in this process, on loopback, whose
// certificate comes from an authority made for the test run.
#include "platform/net/curl_http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "support/test_certificates.h"
#include "support/test_folder.h"

namespace pellora::net {
namespace {

using namespace std::chrono_literals;
using service::testing::TestCertificates;
using service::testing::TestFolder;

// A small HTTPS server with one route per behaviour under test.
class TestServer {
 public:
  // Routes are registered before the listening thread starts. Handlers then run on the server's
  // own threads, away from the test's thread.
  explicit TestServer(const TestCertificates& certs)
      : server_(certs.certFile.c_str(), certs.keyFile.c_str()) {
    server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      lastCacheControl = req.get_header_value("Cache-Control");
      res.set_content("hi", "text/plain");
    });
    // The answer joins content type and body with "|", so one string comparison in the test shows
    // that both header and body arrived.
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      res.status = 201;
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_redirect("/hello");
    });
    server_.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.status = 404;
      res.set_content("nobody", "text/plain");
    });
    // Exactly the limit, while /big sends one byte more: together they pin down both sides of the
    // bound.
    server_.Get("/exact", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(std::string(kMaxAnswerBytes, 'x'), "text/plain");
    });
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(std::string(kMaxAnswerBytes + 1, 'x'), "text/plain");
    });
    // No length announced: the client has to count as the answer arrives.
    server_.Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_chunked_content_provider("text/plain",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         // `offset` is the number of bytes sent so far. The stream
                                         // ends by itself once it is past three times the limit,
                                         // so a client that failed to stop would still get an end
                                         // instead of running on for good.
                                         if (offset > 3 * kMaxAnswerBytes) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(64 * 1024, 'y');
                                         // A failed write, as after the client hangs up, returns
                                         // false and so ends the stream early.
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      // Holds the answer back for up to 20 s, far beyond the limits the tests set, but returns
      // early once release() is called.
      waitUntilReleased(std::chrono::seconds(20));
      res.set_content("late", "text/plain");
    });
    server_.Post("/keep", [this](const httplib::Request& req, httplib::Response& res) {
      // Keeps the request running while the test is already in finishKeepAlive. A client that did
      // not wait would let the test read `kept` as 0.
      std::this_thread::sleep_for(300ms);
      keptBody = req.body;
      // Comes after `keptBody` is stored: a test that sees the atomic counter at 1 may then read
      // the plain string.
      ++kept;
      res.status = 204;
    });
    // Binding here, not on the thread, means the port is known when the constructor returns, so
    // origin() can go straight into a client's policy.
    port = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from the bind on: connections wait until the loop accepts them.
  }

  // The order matters. Releasing first lets a waiting /slow handler return, since the listening
  // loop ends only after its running handlers. Stopping then ends the loop, and only after that
  // can the join return. Without the join, destroying a running thread would terminate the
  // process.
  ~TestServer() {
    release();
    server_.stop();
    thread_.join();
  }

  void release() { released_ = true; }

  // The host is the name "localhost", although the server is bound to 127.0.0.1. The policy test
  // relies on the difference: the numeric address reaches the same server but is another origin.
  [[nodiscard]] std::string origin() const { return "https://localhost:" + std::to_string(port); }
  [[nodiscard]] std::string url(const std::string& path) const { return origin() + path; }

  int port = 0;
  // Counts requests that got as far as a handler. A failed TLS handshake or an address refused by
  // the client leaves it unchanged, which is how tests show that nothing was asked.
  std::atomic<int> requests{0};
  std::atomic<int> kept{0};
  std::string keptBody;  // written before `kept` grows
  // A plain string without a lock: the handler writes it before its answer goes out, so read it
  // only after that request has completed.
  std::string lastCacheControl;

 private:
  void waitUntilReleased(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!released_ && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(10ms);
  }

  httplib::SSLServer server_;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

// Member order is a rule here. The certificates are written into the folder and the server loads
// them from there, so folder, certificates and server must be declared in that order. Clients live
// in the test bodies and are therefore gone before the server is stopped.
class CurlClientTest : public testing::Test {
 protected:
  CurlClientTest()
      : certs_(service::testing::makeTestCertificates(folder_.path())), server_(certs_) {}

  // The policy holds the test server's origin alone. Passing false leaves out the authority file,
  // so the server's certificate has no known issuer. The wake hook just counts and delivers
  // nothing; that is left to pump().
  [[nodiscard]] CurlClientOptions options(bool trustTestAuthority = true) {
    CurlClientOptions o;
    o.policy = ConnectPolicy({server_.origin()});
    if (trustTestAuthority) o.caFile = certs_.caFile.string();
    o.wake = [this] { ++wakes_; };
    return o;
  }

  // Hands completions back on this thread until `done` holds or the limit passes.
  template <typename Predicate>
  bool pump(HttpClient& client, Predicate done, std::chrono::milliseconds limit = 20s) {
    // The steady clock keeps a change of the system time from shortening or stretching the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      // `done` is tested before the clock, so a completion handed over in the last round still
      // counts as success.
      if (std::chrono::steady_clock::now() > end) return false;
      client.deliver();
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // Sends one request and waits for its completion.
  HttpResponse fetch(HttpClient& client, HttpRequest request) {
    // Empty until the callback has run, which tells "no completion yet" from a completion that
    // carries an error.
    std::optional<HttpResponse> got;
    client.send(std::move(request), [&](HttpResponse r) { got = std::move(r); });
    EXPECT_TRUE(pump(client, [&] { return got.has_value(); }));
    // After a timeout the expectation above has already failed. The default response lets the test
    // go on to its other checks instead of reading an empty optional.
    return got.value_or(HttpResponse{});
  }

  HttpRequest get(const std::string& path) {
    HttpRequest r;
    r.url = server_.url(path);
    return r;
  }

  TestFolder folder_;
  TestCertificates certs_;
  TestServer server_;
  std::atomic<int> wakes_{0};
};

TEST_F(CurlClientTest, GetAndPostOverVerifiedTls) {
  CurlHttpClient client(options());
  EXPECT_TRUE(client.extraAuthorityLoaded());

  HttpRequest noCache = get("/hello");
  noCache.noCache = true;
  const HttpResponse hello = fetch(client, noCache);
  EXPECT_EQ(hello.status, 200);
  EXPECT_EQ(hello.body, "hi");
  EXPECT_TRUE(hello.success());
  EXPECT_TRUE(hello.error.empty());
  // Looks for a part of the header, so further directives beside "no-cache" would not fail the
  // test.
  EXPECT_NE(server_.lastCacheControl.find("no-cache"), std::string::npos);

  HttpRequest post;
  post.method = "POST";
  post.url = server_.url("/echo");
  post.headers = {{"Content-Type", "application/json"}};
  post.body = R"({"game":"pellora"})";
  const HttpResponse echoed = fetch(client, post);
  EXPECT_EQ(echoed.status, 201);
  EXPECT_EQ(echoed.body, R"(application/json|{"game":"pellora"})");
  EXPECT_GT(wakes_.load(), 0);
}

// Status 0 means that no HTTP answer came. The handshake fails before a request is sent, hence a
// request count of 0 as well.
TEST_F(CurlClientTest, WithoutTheTestAuthorityTheCertificateIsRefused) {
  CurlHttpClient client(options(false));
  const HttpResponse r = fetch(client, get("/hello"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  EXPECT_EQ(server_.requests.load(), 0);
}

// A bad path does not stop the client from being built; the flag reports it. The fetch then fails
// because the system's authorities do not include the one made for the test.
TEST_F(CurlClientTest, AnUnreadableAuthorityFileTrustsOnlyTheSystem) {
  CurlClientOptions o = options(false);
  o.caFile = (folder_ / "no-such.pem").string();
  CurlHttpClient client(std::move(o));
  EXPECT_FALSE(client.extraAuthorityLoaded());
  EXPECT_EQ(fetch(client, get("/hello")).status, 0);
}

TEST_F(CurlClientTest, StatusesAreReportedAndRedirectsNotFollowed) {
  CurlHttpClient client(options());
  const HttpResponse redirect = fetch(client, get("/redirect"));
  EXPECT_EQ(redirect.status, 302);
  EXPECT_FALSE(redirect.success());
  const HttpResponse missing = fetch(client, get("/missing"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "nobody");
  // One request for /redirect and one for /missing; following the redirect would make it three.
  EXPECT_EQ(server_.requests.load(), 2);  // /hello was never asked for
}

TEST_F(CurlClientTest, AnswersOverOneMebibyteAreRefused) {
  CurlHttpClient client(options());
  const HttpResponse exact = fetch(client, get("/exact"));
  EXPECT_EQ(exact.status, 200);
  EXPECT_EQ(exact.body.size(), kMaxAnswerBytes);
  // /big announces its length and /big-chunked does not, yet both must end the same way, with no
  // partial body left over.
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    const HttpResponse big = fetch(client, get(path));
    EXPECT_EQ(big.status, 0);
    EXPECT_TRUE(big.body.empty());
    EXPECT_EQ(big.error, "the answer is larger than allowed");
  }
}

TEST_F(CurlClientTest, DownloadsIntoAFileUnderTheirOwnBound) {
  CurlHttpClient client(options());
  struct Case {
    const char* path;
    // 0 leaves the client's own bound in force. Another value replaces it in either direction: one
    // byte above kMaxAnswerBytes lets /big through whole, one byte below it refuses /exact.
    std::size_t maxBytes;
    std::size_t size;   // of the file made; 0 with an error
    const char* error;  // empty: the download is whole
  };
  const Case cases[] = {
      {"/big", 0, 0, "the answer is larger than allowed"},  // the client's own bound
      {"/big", kMaxAnswerBytes + 1, kMaxAnswerBytes + 1, ""},
      {"/exact", kMaxAnswerBytes - 1, 0, "the answer is larger than allowed"},
      {"/big-chunked", kMaxAnswerBytes, 0, "the answer is larger than allowed"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.maxBytes));
    // A new name per case, download-1 to download-4, so that a size is not read from an earlier
    // case's file.
    const std::filesystem::path file = folder_ / ("download-" + std::to_string(++n));
    HttpRequest request = get(c.path);
    request.saveTo = file.string();
    request.maxBytes = c.maxBytes;
    request.timeoutMs = 60000;
    const HttpResponse r = fetch(client, request);
    EXPECT_TRUE(r.body.empty()) << "the body went into the file";
    EXPECT_EQ(r.error, c.error);
    // True for the empty string, meaning that a whole download is expected.
    if (*c.error == 0) {
      EXPECT_EQ(r.status, 200);
      EXPECT_EQ(std::filesystem::file_size(file), c.size);
    } else {
      EXPECT_EQ(r.status, 0);
    }
  }
  // The parent folder does not exist, so the file cannot be created. The result is status 0 even
  // though the route itself would answer 200.
  HttpRequest nowhere = get("/hello");
  nowhere.saveTo = (folder_ / "no-such-folder" / "file").string();
  const HttpResponse r = fetch(client, nowhere);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "the answer could not be written to its file");
}

TEST_F(CurlClientTest, AddressesOutsideThePolicyNeverReachTheNetwork) {
  CurlHttpClient client(options());
  const std::string port = std::to_string(server_.port);
  // The addresses differ from the allowed origin in scheme, in host, by a user name, and by not
  // being a web address at all. All but the last carry the server's real port.
  for (const std::string& url :
       {"http://localhost:" + port + "/hello", "https://127.0.0.1:" + port + "/hello",
        "https://user@localhost:" + port + "/hello", std::string("file:///etc/hostname")}) {
    SCOPED_TRACE(url);
    HttpRequest r;
    r.url = url;
    const HttpResponse refused = fetch(client, r);
    EXPECT_EQ(refused.status, 0);
    // Searching from position 0 backwards finds the text only at the very start, so this checks
    // the prefix and leaves the reason after it open.
    EXPECT_EQ(refused.error.rfind("refused: ", 0), 0u) << refused.error;
  }
  EXPECT_EQ(server_.requests.load(), 0);
}

TEST_F(CurlClientTest, CompletionsRunOnlyFromDeliverOnItsThread) {
  CurlHttpClient client(options());
  std::optional<std::thread::id> ranOn;
  client.send(get("/hello"), [&](HttpResponse) { ranOn = std::this_thread::get_id(); });
  // A refused request ends at once, yet still waits for deliver.
  HttpRequest refused;
  refused.url = "http://localhost/";
  bool refusedRan = false;
  client.send(refused, [&](HttpResponse) { refusedRan = true; });
  EXPECT_FALSE(refusedRan);
  // Gives the transfer time to finish in the background. A callback run from there, without
  // deliver, would show up in the next check.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(ranOn.has_value());
  ASSERT_TRUE(pump(client, [&] { return ranOn.has_value() && refusedRan; }));
  EXPECT_EQ(*ranOn, std::this_thread::get_id());
  EXPECT_EQ(client.deliver(), 0u);  // each callback runs once
}

TEST_F(CurlClientTest, TheWholeRequestHasATimeLimit) {
  CurlClientOptions o = options();
  // 300 ms against a route that holds its answer for up to 20 s, so the limit is what ends the
  // request.
  o.requestTimeoutMs = 300;
  CurlHttpClient client(std::move(o));
  const HttpResponse r = fetch(client, get("/slow"));
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  server_.release();
}

TEST_F(CurlClientTest, KeepAliveRequestsFinishBeforeTheClientGoes) {
  auto client = std::make_unique<CurlHttpClient>(options());
  HttpRequest ping;
  ping.method = "POST";
  ping.url = server_.url("/keep");
  ping.body = R"({"g":"pellora"})";
  ping.keepAlive = true;
  // No callback is given: a request whose answer nobody wants may still be sent and waited for.
  client->send(ping, nullptr);
  // The wait ends as soon as the request has; a long limit keeps a slow machine from failing.
  client->finishKeepAlive(60'000);
  client.reset();
  EXPECT_EQ(server_.kept.load(), 1);
  EXPECT_EQ(server_.keptBody, R"({"g":"pellora"})");
}

// The first request is keep-alive and outlasts the 200 ms wait; the second is not and has no claim
// to a wait. `called` is shared by both callbacks, so either one running fails the test.
TEST_F(CurlClientTest, TheKeepAliveWaitIsBoundedAndOtherRequestsAreDropped) {
  auto client = std::make_unique<CurlHttpClient>(options());
  HttpRequest stuck = get("/slow");
  stuck.keepAlive = true;
  bool called = false;
  client->send(stuck, [&](HttpResponse) { called = true; });
  client->send(get("/slow"), [&](HttpResponse) { called = true; });
  const auto started = std::chrono::steady_clock::now();
  client->finishKeepAlive(200);
  client.reset();  // drops both without running their callbacks
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(called);
  EXPECT_LT(waited, 10s);  // only catches a hang; the service holds the answer 20 s
  server_.release();
}

TEST(OfflineHttpClient, EveryRequestEndsWithoutAnAnswerOnDeliver) {
  OfflineHttpClient client;
  std::optional<HttpResponse> got;
  client.send(HttpRequest{}, [&](HttpResponse r) { got = std::move(r); });
  EXPECT_FALSE(got.has_value());
  // deliver returns the number of callbacks it ran, here the one queued by send.
  EXPECT_EQ(client.deliver(), 1u);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(got->success());
}

}  // namespace
}  // namespace pellora::net
