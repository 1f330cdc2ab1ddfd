/*
 * Serves HTTPS from one event loop and keeps store calls off it. Each accepted socket becomes a
 * Connection that lives through the shared pointer in its pending handler and cycles through read,
 * route, answer and write; sync and hello requests visit the database pool and are posted back.
 * Connections and counters are touched on the loop only, so they need no lock. WebService::start
 * loads TLS and binds the ports, run drives the loop, and stop lets answers under way finish
 * within a limit before everything closes. An optional second listener answers health, readiness
 * and metrics requests over plain HTTP.
 */
#include "web_service.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <map>
#include <optional>
#include <unordered_set>

#include "access_log.h"
#include "service_metrics.h"

namespace pellora::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// A peer that asked to close gets a moment for the TLS goodbye, then the socket closes.
constexpr auto kGoodbye = std::chrono::seconds(2);

// The PEM private key in `file`, or null. A key that needs a pass phrase is refused rather
// than asked for on a terminal the service does not have.
EVP_PKEY* readPrivateKey(const std::string& file) {
  // The BIO is released below whether or not the key could be parsed. The key returned belongs to
  // the caller, who frees it.
  BIO* bio = BIO_new_file(file.c_str(), "r");
  if (bio == nullptr) return nullptr;
  auto noPassPhrase = [](char*, int, int, void*) { return 0; };
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, noPassPhrase, nullptr);
  BIO_free(bio);
  return key;
}

// Loads the certificate chain and key into `context`; false with `error` set when they cannot
// be used.
bool setUpTls(ssl::context& context, const WebServiceOptions& options, std::string& error) {
  SSL_CTX* native = context.native_handle();
  SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
  // An idle connection gives its read and write buffers back.
  SSL_CTX_set_mode(native, SSL_MODE_RELEASE_BUFFERS);
  // A client cannot start a second handshake inside a TLS 1.2 connection; TLS 1.3 has no
  // renegotiation at all.
  SSL_CTX_set_options(native, SSL_OP_NO_RENEGOTIATION);
  // The file holds the server's own certificate first, then the intermediates. It is loaded before
  // the key because the check below compares the two.
  if (SSL_CTX_use_certificate_chain_file(native, options.certFile.c_str()) != 1) {
    error = "cannot read the TLS certificate " + options.certFile;
    return false;
  }
  EVP_PKEY* key = readPrivateKey(options.keyFile);
  if (key == nullptr) {
    error = "cannot read the TLS key " + options.keyFile;
    return false;
  }
  const bool used = SSL_CTX_use_PrivateKey(native, key) == 1;
  // The context took its own reference if it accepted the key, so ours is dropped in either case.
  EVP_PKEY_free(key);
  if (!used || SSL_CTX_check_private_key(native) != 1) {
    error = "the TLS key " + options.keyFile + " does not belong to the certificate";
    return false;
  }
  return true;
}

// Copies nothing: the result is valid only as long as the text behind `text`, so onRequest and
// refuse turn it into a string before keeping it.
std::string_view view(beast::string_view text) {
  return {text.data(), text.size()};
}

// Declared ahead because Impl keeps pointers to connections, while Connection's own body needs the
// complete Impl.
class Connection;

}  // namespace

// Shared state of the service. Members are destroyed in reverse order, and the order matters:
// pending handlers die with `io_` and take their connections along, which still refer to `tls_`
// and `options_`.
class WebService::Impl {
 public:
  // `store` and `content` are kept as references and must outlive the service. The pool gets at
  // least one thread, since with 0 no posted request would ever be answered.
  Impl(const WebServiceOptions& options, AccountStore& store, ContentFolder& content)
      : options_(options),
        store_(store),
        content_(content),
        tls_(ssl::context::tls_server),
        acceptor_(io_),
        drainTimer_(io_),
        database_(std::max<std::size_t>(options.databaseThreads, 1)) {}

  bool listen(std::string& error);
  bool listenAdmin(std::string& error);
  void accept();
  void acceptAdmin();
  void beginStop();
  void finishStop();

  // The loop's bookkeeping of connections; all on the loop's thread.
  bool admit(const tcp::endpoint& peer);
  void opened(Connection* connection);
  void closed(Connection* connection, const asio::ip::address& peer);
  // Each call is matched by one answerEnded, from written() or from close(), whichever comes
  // first; a missed one would hold a stop until the drain limit.
  void answerStarted() { ++answering_; }
  void answerEnded();

  const WebServiceOptions options_;
  AccountStore& store_;
  ContentFolder& content_;
  ssl::context tls_;  // before the loop: connections the loop still holds refer to it
  // The hint 1 promises that a single thread runs the loop.
  asio::io_context io_{1};
  tcp::acceptor acceptor_;
  tcp::acceptor adminAcceptor_{io_};
  asio::steady_timer drainTimer_;
  // Declared after `io_`, so it goes first: its destructor joins the threads, which post their
  // answers to `io_`.
  asio::thread_pool database_;
  // Not owning: begin() enters a connection and close() removes it. This set is gone before `io_`
  // destroys leftover connections, so a Connection's destructor must not call back into the
  // service.
  std::unordered_set<Connection*> connections_;
  std::map<asio::ip::address, std::size_t> perAddress_;
  std::size_t answering_ = 0;  // requests read whose answers are not written yet
  // Set when the drain begins; `stopped_` is set when it ends. Between the two, requests are still
  // read and answered 503.
  bool stopping_ = false;
  bool stopped_ = false;
  int port_ = 0;
  int adminPort_ = 0;
};

namespace {

using Stream = beast::ssl_stream<beast::tcp_stream>;

// One client connection: TLS handshake, then requests one after the other (keep-alive), each
// read whole within the deadline before anything is done with it.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(WebService::Impl& service, tcp::socket socket, tcp::endpoint peer)
      : service_(service),
        limits_(service.options_.limits),
        stream_(std::move(socket), service.tls_),
        peer_(peer.address()) {}

  // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
  // object.
  void begin() {
    service_.opened(this);
    if (service_.options_.metrics) service_.options_.metrics->connectionOpened();
    // Covers the handshake, so a peer that connects and stays silent is dropped too.
    deadline(limits_.requestDeadline);
    stream_.async_handshake(ssl::stream_base::server,
                            [self = shared_from_this()](beast::error_code ec) {
                              if (ec) return self->close();
                              self->readRequest();
                            });
  }

  // Closes the socket at once; every operation under way ends with an error.
  void close() {
    // Handlers, goodbye() and finishStop() can all end up here; only the first call may give back
    // the counts.
    if (closed_) return;
    closed_ = true;
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(stream_).close();
    // Reached when finishStop closes a connection whose answer is not written yet. The flag is
    // cleared first because answerEnded may itself call finishStop.
    if (answering_) {
      answering_ = false;
      service_.answerEnded();
    }
    if (service_.options_.metrics) service_.options_.metrics->connectionClosed();
    // Uses the address stored at accept, as a closed socket can no longer tell its peer.
    service_.closed(this, peer_);
  }

 private:
  void deadline(std::chrono::milliseconds limit) {
    // Holds for the socket operations that follow until it is set again; when it passes, the
    // pending operation ends with a timeout error.
    beast::get_lowest_layer(stream_).expires_after(limit);
  }

  void readRequest() {
    if (closed_) return;
    // A parser reads one message only, so each request gets a new one. `buffer_` stays, since it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeadBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    deadline(limits_.requestDeadline);  // the whole head and body, idle time included
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
  }

  void onHead(beast::error_code ec) {
    if (closed_) return;
    // Taken when the head has arrived, so idle time between two requests on one connection does
    // not count as time spent answering.
    started_ = Clock::now();
    if (ec == http::error::header_limit) return refuse(431, "the request head is too large");
    if (ec) return refuseUnreadable(ec);
    const auto& request = parser_->get();
    // Counts by walking the list; a field name sent three times counts as three.
    if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
        limits_.maxFields) {
      return refuse(431, "the request head has too many fields");
    }
    // Refuses by the declared length before a byte of body is waited for. A chunked body declares
    // none and runs into body_limit while it is read.
    if (parser_->content_length() && *parser_->content_length() > limits_.maxBodyBytes) {
      return refuse(413, "the body is too large");
    }
    // A request without a body is already done after its head and gets no interim answer. `going`
    // is captured because the write only refers to it.
    if (beast::iequals(request[http::field::expect], "100-continue") && !parser_->is_done()) {
      // The client waits for this before it sends the body.
      auto going = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                      request.version());
      return http::async_write(
          stream_, *going, [self = shared_from_this(), going](beast::error_code ec, std::size_t) {
            if (ec) return self->close();
            self->readBody();
          });
    }
    readBody();
  }

  void readBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
  }

  // A request that could not be read: answered when it was the client's mistake, dropped when
  // the client went away or ran out of time.
  void refuseUnreadable(beast::error_code ec) {
    if (ec == http::error::body_limit) return refuse(413, "the body is too large");
    // bad_method serves only to name the HTTP parser's error category. Timeouts and socket errors
    // belong to other categories, and the four codes excluded here mean that the bytes ended too
    // early, not that they were wrong.
    const bool malformed =
        ec.category() == http::make_error_code(http::error::bad_method).category() &&
        ec != http::error::end_of_stream && ec != http::error::partial_message &&
        ec != http::error::need_more && ec != http::error::need_buffer;
    if (malformed) return refuse(400, "bad request");
    close();
  }

  void onRequest(beast::error_code ec) {
    if (closed_) return;
    if (ec) return refuseUnreadable(ec);
    // The read deadline must not run on while a database thread works; answer() sets a new limit
    // for the write.
    beast::get_lowest_layer(stream_).expires_never();
    // Moves the message out of the parser, which is then dropped. refuse() relies on this: a
    // parser that is still there means the request was never completed.
    request_ = parser_->release();
    parser_.reset();
    method_ = std::string(request_.method_string());
    path_ = std::string(targetPath(view(request_.target())));
    route_ = routeFor(method_, path_);
    keepAlive_ = request_.keep_alive();
    head_ = request_.method() == http::verb::head;
    // Counted before the stop check, so that the 503 is itself an answer the stop waits for.
    answering_ = true;
    service_.answerStarted();
    // Comes before routing, so no new store work starts once a stop has begun.
    if (service_.stopping_) return answer(errorAnswer(503, "the service is stopping"));
    switch (route_) {
      case Route::sync:
      case Route::hello:
        return onDatabase();
      case Route::seasons:
      case Route::manifest:
      case Route::file:
        return answer(answerFile(service_.content_, path_));
      case Route::other:
        break;
    }
    // Among requests without a route, a GET for an unknown path gets 404 and a DELETE gets 405.
    const bool known = method_ == "GET" || method_ == "HEAD" || method_ == "POST";
    answer(known ? errorAnswer(404, "not found") : errorAnswer(405, "method not allowed"));
  }

  // Runs the request on a database thread and comes back to the loop with the answer. The
  // work guard keeps the loop running meanwhile.
  void onDatabase() {
    auto work = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
        service_.io_.get_executor());
    // The pool thread reads only `route_`, `request_` and the service's references. The loop
    // leaves these alone until the answer is back, and close() does not touch them, so no lock is
    // needed.
    asio::post(service_.database_, [self = shared_from_this(), work] {
      WebService::Impl& service = self->service_;
      Answer answer =
          self->route_ == Route::sync
              ? answerSync(service.store_, service.options_.known, self->request_.body())
              : answerHello(service.store_, service.options_.known, self->request_.body());
      // Back to the loop before anything is written: the stream and the counters belong to its
      // thread.
      asio::post(service.io_, [self, work, answer = std::move(answer)]() mutable {
        self->answer(std::move(answer));
        // Released only after answer() has started its write, which from then on keeps the loop
        // busy.
        work->reset();
      });
    });
  }

  template <class Response>
  void setHeaders(Response& response, const Answer& answer) {
    response.version(request_.version());
    response.result(static_cast<unsigned>(answer.status));
    if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
    if (answer.noStore) response.set(http::field::cache_control, "no-store");
    // Can only turn keep-alive off, never on. written() reads the result, so the header sent and
    // what happens to the connection agree.
    keepAlive_ = keepAlive_ && !service_.stopping_ && answer.status != 503;
    response.keep_alive(keepAlive_);
  }

  // Every response passes through here, also those of refuse() and a failed writeFile(). If the
  // connection closed meanwhile the answer is dropped, close() having already settled the count.
  void answer(Answer answer) {
    if (closed_) return;
    status_ = answer.status;
    if (answer.status == 200 && route_ == Route::sync && service_.options_.metrics) {
      service_.options_.metrics->countSync(answer.step);
    }
    // A HEAD request for a file goes on below, where only its size is used.
    if (answer.file && !head_) return writeFile(std::move(answer));
    auto response = std::make_shared<http::response<http::string_body>>();
    setHeaders(*response, answer);
    deadline(limits_.writeStall);
    if (head_) {
      // The length a GET would get, without the body.
      response->content_length(answer.file ? answer.file->size() : answer.body.size());
      bytes_ = 0;
      // The write refers to both the response and the serializer, so the handler holds both until
      // it ends.
      auto serializer = std::make_shared<http::response_serializer<http::string_body>>(*response);
      return http::async_write_header(
          stream_, *serializer,
          [self = shared_from_this(), response, serializer](beast::error_code ec, std::size_t) {
            self->written(ec);
          });
    }
    // Read before the body is moved away on the next line.
    bytes_ = answer.body.size();
    response->body() = std::move(answer.body);
    response->prepare_payload();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                        self->written(ec);
                      });
  }

  // A release file, read and sent a piece at a time; each piece must get out within the
  // stall limit, however long the whole takes.
  struct FileAnswer {
    http::response<http::file_body> response;
    // Made once the response is whole: it takes the file's size when made.
    std::optional<http::response_serializer<http::file_body>> serializer;
  };

  void writeFile(Answer answer) {
    beast::file_posix file;
    beast::error_code ec;
    // The body object closes the descriptor it holds, so it gets a duplicate and `answer.file`
    // keeps its own. If no duplicate can be made, reset() reports the error and the client gets a
    // 500.
    file.native_handle(::dup(answer.file->fd()));
    fileAnswer_ = std::make_unique<FileAnswer>();
    fileAnswer_->response.body().reset(std::move(file), ec);
    if (ec) {
      fileAnswer_.reset();
      return this->answer(errorAnswer(500, "the file could not be read"));
    }
    setHeaders(fileAnswer_->response, answer);
    fileAnswer_->response.content_length(answer.file->size());
    bytes_ = answer.file->size();
    fileAnswer_->serializer.emplace(fileAnswer_->response);
    writeFilePiece();
  }

  void writeFilePiece() {
    // Renewed for each piece: a slow client that keeps taking data may need any length of time,
    // while one that takes nothing for `writeStall` ends with an error.
    deadline(limits_.writeStall);
    http::async_write_some(stream_, *fileAnswer_->serializer,
                           [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             // An error also leaves the loop of pieces, so a broken transfer is
                             // still logged and counted by written().
                             if (!ec && !self->fileAnswer_->serializer->is_done()) {
                               return self->writeFilePiece();
                             }
                             // Closes the duplicated descriptor now instead of holding it while
                             // the connection waits for its next request.
                             self->fileAnswer_.reset();
                             self->written(ec);
                           });
  }

  // The end of every answer, sent or failed. A failed write is logged with the status and size
  // that were meant to go out.
  void written(beast::error_code ec) {
    if (closed_) return;
    const auto took = Clock::now() - started_;
    writeAccessLine(service_.options_.accessLog,
                    {method_, path_, routeName(route_), status_, bytes_, took});
    if (service_.options_.metrics) service_.options_.metrics->countRequest(route_, status_, took);
    // Cleared before answerEnded, which may finish the stop and close this very connection;
    // close() would otherwise count the answer a second time.
    answering_ = false;
    service_.answerEnded();
    if (ec) return close();
    if (!keepAlive_ || service_.stopping_) return goodbye();
    readRequest();
  }

  // Answers a request that is not read to its end (too large, unreadable) and closes.
  void refuse(int status, std::string_view reason) {
    started_ = Clock::now();
    // Whatever was parsed so far supplies the method and path for the access line. Without a
    // parser the strings keep their earlier values.
    if (parser_) {
      const auto& request = parser_->get();
      method_ = std::string(request.method_string());
      path_ = std::string(targetPath(view(request.target())));
      // Drops the previous request of a kept-alive connection, so that only the version below
      // reaches setHeaders. Any version other than 1.0, such as one not parsed yet, is answered as
      // 1.1.
      request_ = {};
      request_.version(request.version() == 10 ? 10 : 11);
    }
    route_ = Route::other;
    head_ = false;
    // The rest of the refused request may still be on its way and would be taken for the next one.
    keepAlive_ = false;
    answering_ = true;
    service_.answerStarted();
    answer(errorAnswer(status, reason));
  }

  // The TLS goodbye, bounded in time, then the socket closes.
  void goodbye() {
    // The peer may never send its side of the goodbye. The result does not matter, as the socket
    // is closed either way.
    deadline(kGoodbye);
    stream_.async_shutdown([self = shared_from_this()](beast::error_code) { self->close(); });
  }

  WebService::Impl& service_;
  // Refers into the service's own copy of the options, which outlives every connection.
  const ConnectionLimits& limits_;
  Stream stream_;
  asio::ip::address peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::request<http::string_body> request_;
  std::unique_ptr<FileAnswer> fileAnswer_;
  std::string method_;
  std::string path_;
  Route route_ = Route::other;
  Clock::time_point started_ = Clock::now();
  int status_ = 0;
  std::uint64_t bytes_ = 0;
  bool keepAlive_ = false;
  bool head_ = false;
  bool answering_ = false;
  bool closed_ = false;
};

// One request on the admin listener, then the connection closes. Plain HTTP: it belongs on a
// network only the operator reaches.
class AdminConnection : public std::enable_shared_from_this<AdminConnection> {
 public:
  AdminConnection(WebService::Impl& service, tcp::socket socket)
      : service_(service), stream_(std::move(socket)) {}

  void begin() {
    parser_.header_limit(4096);
    parser_.body_limit(0);
    // Set once and not renewed, so the same five seconds also cover writing the reply.
    stream_.expires_after(std::chrono::seconds(5));
    http::async_read(stream_, buffer_, parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       // An unreadable request is dropped without a reply.
                       if (ec) return self->stream_.close();
                       self->route();
                     });
  }

 private:
  void route() {
    const auto& request = parser_.get();
    const std::string_view path = targetPath(view(request.target()));
    if (request.method() != http::verb::get) return reply(405, "method not allowed\n");
    // Answered on the loop without asking the store: it shows that the loop turns, while /readyz
    // below also asks the database.
    if (path == "/healthz") return reply(200, "ok\n");
    if (path == "/metrics") {
      if (!service_.options_.metrics) return reply(404, "no metrics\n");
      return reply(200, service_.options_.metrics->render(service_.store_.poolFigures()),
                   "text/plain; version=0.0.4; charset=utf-8");
    }
    if (path != "/readyz") return reply(404, "not found\n");
    // The database answers on a database thread, never on the loop.
    auto work = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
        service_.io_.get_executor());
    asio::post(service_.database_, [self = shared_from_this(), work] {
      const bool ready = self->service_.store_.ready();
      asio::post(self->service_.io_, [self, work, ready] {
        self->reply(ready ? 200 : 503, ready ? "ready\n" : "the database does not answer\n");
        work->reset();
      });
    });
  }

  // Called once per connection. `response_` is a member, so the handler's `self` keeps it alive
  // during the write, and the socket is closed whether or not the write worked.
  void reply(int status, std::string body, const char* type = "text/plain; charset=utf-8") {
    response_.version(11);
    response_.result(static_cast<unsigned>(status));
    response_.set(http::field::content_type, type);
    response_.set(http::field::cache_control, "no-store");
    response_.keep_alive(false);
    response_.body() = std::move(body);
    response_.prepare_payload();
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code, std::size_t) {
                        beast::error_code ignored;
                        self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                        self->stream_.close();
                      });
  }

  WebService::Impl& service_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request_parser<http::empty_body> parser_;
  http::response<http::string_body> response_;
};

}  // namespace

bool WebService::Impl::listen(std::string& error) {
  const auto refused = [&] {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
            " (the port is taken or the address is not this machine's)";
    return false;
  };
  beast::error_code ec;
  tcp::resolver resolver(io_);
  // The port is passed as a number, so no service name is looked up. Only the first address found
  // is used: a host name with several addresses gets one listener.
  const auto found = resolver.resolve(options_.host, std::to_string(options_.port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) return refused();
  const tcp::endpoint endpoint = found.begin()->endpoint();
  // Each step runs only if the ones before it worked, so `ec` keeps the first failure. The option
  // has to be set between open and bind to have an effect.
  acceptor_.open(endpoint.protocol(), ec);
  // One listener per port: a second copy of the service must fail to bind, not share it.
  if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return refused();
  // Asked from the socket because port 0 in the options lets the system choose a free one.
  port_ = acceptor_.local_endpoint().port();
  return true;
}

bool WebService::Impl::listenAdmin(std::string& error) {
  // No admin host means no admin listener: the acceptor stays closed, acceptAdmin returns at once
  // and adminPort() gives 0.
  if (options_.adminHost.empty()) return true;
  beast::error_code ec;
  tcp::resolver resolver(io_);
  const auto found = resolver.resolve(options_.adminHost, std::to_string(options_.adminPort),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (!ec && !found.empty()) {
    const tcp::endpoint endpoint = found.begin()->endpoint();
    adminAcceptor_.open(endpoint.protocol(), ec);
    if (!ec) adminAcceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) adminAcceptor_.bind(endpoint, ec);
    if (!ec) adminAcceptor_.listen(64, ec);
  }
  if (ec || found.empty()) {
    error = "cannot listen on " + options_.adminHost + ":" + std::to_string(options_.adminPort) +
            " for --admin (the port is taken or the address is not this machine's)";
    return false;
  }
  adminPort_ = adminAcceptor_.local_endpoint().port();
  return true;
}

void WebService::Impl::acceptAdmin() {
  if (!adminAcceptor_.is_open()) return;
  adminAcceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !adminAcceptor_.is_open()) return;
    if (!ec) std::make_shared<AdminConnection>(*this, std::move(socket))->begin();
    // Accepts again after a failed accept too, so one bad connection attempt does not end the
    // listener. Only a closed acceptor breaks the chain.
    acceptAdmin();
  });
}

void WebService::Impl::accept() {
  acceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (!ec) {
      beast::error_code peerError;
      const tcp::endpoint peer = socket.remote_endpoint(peerError);
      socket.set_option(tcp::no_delay(true), peerError);
      // admit() is tested last because success takes a slot for the address, which only the
      // connection's close() gives back; begin() therefore has to follow.
      if (!peerError && admit(peer)) {
        std::make_shared<Connection>(*this, std::move(socket), peer)->begin();
      }
    }
    accept();
  });
}

bool WebService::Impl::admit(const tcp::endpoint& peer) {
  auto& open = perAddress_[peer.address()];
  // With a limit of 2, a third connection from the same address is turned away until one of the
  // others closes.
  if (open >= options_.limits.perAddress) return false;  // the socket closes, unanswered
  ++open;
  return true;
}

void WebService::Impl::opened(Connection* connection) {
  connections_.insert(connection);
}

void WebService::Impl::closed(Connection* connection, const asio::ip::address& peer) {
  connections_.erase(connection);
  const auto found = perAddress_.find(peer);
  // Drops the entry at 0, so the map holds addresses with open connections instead of growing with
  // every address ever seen.
  if (found != perAddress_.end() && --found->second == 0) perAddress_.erase(found);
}

void WebService::Impl::answerEnded() {
  --answering_;
  // The last answer under way ends the drain early, without waiting for the timer.
  if (stopping_ && answering_ == 0) finishStop();
}

// Runs on the loop, and a second stop changes nothing. The drain ends in one of three ways:
// nothing was being answered, the last answer ended, or the timer ran out.
void WebService::Impl::beginStop() {
  if (stopping_) return;
  stopping_ = true;
  // New connections are still taken and requests still read, to be told 503 (a balancer
  // then asks another instance). Only answers under way are waited for: a connection that
  // is still sending its request holds nothing up, and goes when the stop ends.
  if (answering_ == 0) return finishStop();
  drainTimer_.expires_after(options_.limits.drainLimit);
  drainTimer_.async_wait([this](beast::error_code ec) {
    // finishStop cancels the timer, which arrives here as an error and is ignored.
    if (!ec) finishStop();
  });
}

void WebService::Impl::finishStop() {
  // Closing a connection below can bring the answer count to 0 and call this again through
  // answerEnded; the flag ends that inner call.
  if (stopped_) return;
  stopped_ = true;
  beast::error_code ignored;
  acceptor_.close(ignored);
  adminAcceptor_.close(ignored);
  drainTimer_.cancel();
  // A copy, because each close() erases its connection from `connections_` during the walk.
  const std::vector<Connection*> open(connections_.begin(), connections_.end());
  for (Connection* connection : open)
    connection->close();
  // Makes run() return even while work guards are held. Handlers still queued are not run; they
  // are destroyed with `io_`.
  io_.stop();
}

WebService::WebService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebService::~WebService() = default;

// Both ports are bound when this returns, so port() and adminPort() are valid before run(), and
// early clients wait in the system's queue. On failure the Impl goes out of scope and closes
// whatever was opened.
std::unique_ptr<WebService> WebService::start(const WebServiceOptions& options, AccountStore& store,
                                              ContentFolder& content, std::string& error) {
  auto impl = std::make_unique<Impl>(options, store, content);
  if (!setUpTls(impl->tls_, options, error)) return nullptr;
  if (!impl->listen(error) || !impl->listenAdmin(error)) return nullptr;
  return std::unique_ptr<WebService>(new WebService(std::move(impl)));
}

int WebService::port() const {
  return impl_->port_;
}

int WebService::adminPort() const {
  return impl_->adminPort_;
}

bool WebService::run() {
  impl_->accept();
  impl_->acceptAdmin();
  impl_->io_.run();
  // Waits for store calls still in the pool, so that no database thread uses the store after run()
  // has returned. Answers they post by then are no longer sent.
  impl_->database_.join();
  return true;
}

// May be called from another thread, since it only posts to the loop. It returns before the stop
// is done; run() returning marks the end, and the service must exist until then.
void WebService::stop() {
  asio::post(impl_->io_, [impl = impl_.get()] { impl->beginStop(); });
}

}  // namespace pellora::service
