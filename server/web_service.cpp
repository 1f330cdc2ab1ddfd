#include "web_service.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <mutex>

#include "in_flight.h"
#include "key_hash.h"
#include "sync_body.h"
#include "worker_pool.h"

namespace pellora::service {

namespace {

using Clock = std::chrono::steady_clock;

// A client may keep its connection for the next request this long; also bounds how long a
// stop waits for idle connections.
constexpr int kKeepAliveSeconds = 2;
constexpr std::size_t kKeepAliveRequests = 1000;
constexpr int kReadTimeoutSeconds = 5;
constexpr int kWriteTimeoutSeconds = 5;
constexpr std::size_t kFileChunk = 64 * 1024;
// How long a stop lets the downloads being written finish before it cuts them off.
constexpr auto kDrainLimit = std::chrono::seconds(30);

// When the request being handled on this worker began, for the access log.
thread_local Clock::time_point requestStart = Clock::now();

// The UTC date of now, YYYY-MM-DD.
std::string utcDay() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{today};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string utcTimestamp() {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const auto day = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// The path as it may appear in the log: printable ASCII only, cut short.
std::string loggedPath(const std::string& path) {
  std::string out;
  for (char c : path.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte > 0x20 && byte < 0x7f ? c : '?';
  }
  return out.empty() ? "-" : out;
}

std::string_view reasonFor(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 413:
      return "the body is too large";
    case 414:
      return "the address is too long";
    case 416:
      return "range not satisfiable";
    default:
      return "request refused";
  }
}

// The PEM private key in `file`, or null. A key that needs a pass phrase is refused rather
// than asked for on a terminal the service does not have.
EVP_PKEY* readPrivateKey(const std::string& file) {
  BIO* bio = BIO_new_file(file.c_str(), "r");
  if (bio == nullptr) return nullptr;
  auto noPassPhrase = [](char*, int, int, void*) { return 0; };
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, noPassPhrase, nullptr);
  BIO_free(bio);
  return key;
}

void sendError(httplib::Response& res, int status, std::string_view reason) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(errorBody(reason), "application/json");
}

// Reads the request body, at most kMaxBodyBytes, also when it comes in chunks without a
// length. False with the status set when it is too large or cannot be read.
bool readBody(const httplib::Request& req, httplib::Response& res,
              const httplib::ContentReader& reader, std::string& body) {
  bool tooLarge = false;
  const bool read = reader([&](const char* data, std::size_t length) {
    if (body.size() + length > kMaxBodyBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (tooLarge || res.status == 413 ||
      (req.has_header("Content-Length") &&
       req.get_header_value<std::uint64_t>("Content-Length") > kMaxBodyBytes)) {
    sendError(res, 413, "the body is too large");
    return false;
  }
  if (!read) {
    sendError(res, 400, "the body could not be read");
    return false;
  }
  return true;
}

void serveSync(AccountStore& store, const httplib::Request& req, httplib::Response& res,
               const httplib::ContentReader& reader) {
  std::string text;
  if (!readBody(req, res, reader, text)) return;
  auto parsed = readSyncBody(text);
  if (!parsed.body) return sendError(res, 400, parsed.error);
  const auto result = store.sync(keyHash(parsed.body->player), parsed.body->call);
  switch (result.status) {
    case SyncStatus::done:
      res.status = 200;
      res.set_header("Cache-Control", "no-store");
      res.set_content(syncAnswer(result.account), "application/json");
      return;
    case SyncStatus::unknownKey:
      return sendError(res, 404, "unknown key");
    case SyncStatus::failed:
      return sendError(res, 503, "try again later");
  }
}

void serveHello(AccountStore& store, const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader) {
  std::string text;
  if (!readBody(req, res, reader, text)) return;
  const auto hello = readHelloBody(text);
  if (!hello) return sendError(res, 400, "the body must be {\"g\", \"p\", \"n\"}");
  if (!store.countHello(utcDay(), *hello)) return sendError(res, 503, "try again later");
  res.status = 204;
}

void serveFile(ContentFolder& content, InFlight& inFlight, const httplib::Request& req,
               httplib::Response& res) {
  if (req.path == kSeasonsPath) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(content.seasonsText(), "application/json");
    return;
  }
  const auto file = content.openFile(req.path);
  if (!file) return sendError(res, 404, "not found");
  const std::string type = contentTypeFor(req.path);
  if (type == "application/json") res.set_header("Cache-Control", "no-store");
  auto ticket = inFlight.enter();
  if (!ticket) return sendError(res, 503, "the service is stopping");
  // The ticket goes when the response does, written to the end or not.
  res.set_content_provider(
      file->size(), type,
      [file, ticket](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char chunk[kFileChunk];
        const std::size_t got = file->readAt(offset, chunk, std::min(length, kFileChunk));
        return got > 0 && sink.write(chunk, got);
      });
}

}  // namespace

WebService::WebService(std::unique_ptr<InFlight> inFlight,
                       std::unique_ptr<httplib::SSLServer> server, int port)
    : inFlight_(std::move(inFlight)), server_(std::move(server)), port_(port) {}

WebService::~WebService() = default;

std::unique_ptr<WebService> WebService::start(const WebServiceOptions& options, AccountStore& store,
                                              ContentFolder& content, std::string& error) {
  std::string tlsError;
  auto server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& context) {
    SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(&context, options.certFile.c_str()) != 1) {
      tlsError = "cannot read the TLS certificate " + options.certFile;
      return false;
    }
    EVP_PKEY* key = readPrivateKey(options.keyFile);
    if (key == nullptr) {
      tlsError = "cannot read the TLS key " + options.keyFile;
      return false;
    }
    const bool used = SSL_CTX_use_PrivateKey(&context, key) == 1;
    EVP_PKEY_free(key);
    if (!used || SSL_CTX_check_private_key(&context) != 1) {
      tlsError = "the TLS key " + options.keyFile + " does not belong to the certificate";
      return false;
    }
    return true;
  });
  if (!server->is_valid()) {
    error = tlsError.empty() ? "cannot set up TLS" : tlsError;
    return nullptr;
  }

  const std::size_t workers = options.workers == 0 ? 1 : options.workers;
  server->new_task_queue = [workers] { return new WorkerPool(workers, 4 * workers); };
  server->set_keep_alive_timeout(kKeepAliveSeconds);
  server->set_keep_alive_max_count(kKeepAliveRequests);
  server->set_read_timeout(kReadTimeoutSeconds, 0);
  server->set_write_timeout(kWriteTimeoutSeconds, 0);
  server->set_payload_max_length(kMaxBodyBytes);
  server->set_tcp_nodelay(true);
  // One listener per port: a second copy of the service must fail to bind, not share it.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  auto inFlight = std::make_unique<InFlight>();
  server->set_pre_routing_handler(
      [&inFlight = *inFlight](const httplib::Request&, httplib::Response& res) {
        requestStart = Clock::now();
        if (!inFlight.draining()) return httplib::Server::HandlerResponse::Unhandled;
        // Stopping: a client (or the balancer in front) tries again elsewhere or later.
        sendError(res, 503, "the service is stopping");
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
      });
  server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const int status = res.status;
    sendError(res, status, reasonFor(status));
  });
  server->set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                   std::exception_ptr) { sendError(res, 500, "internal error"); });
  if (options.accessLog != nullptr) {
    auto* log = options.accessLog;
    server->set_logger([log](const httplib::Request& req, const httplib::Response& res) {
      // Method, path, status, size and time only: never a key, a body or an address.
      const auto micros =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - requestStart)
              .count();
      const std::string line = utcTimestamp() + " " + loggedPath(req.method) + " " +
                               loggedPath(req.path) + " " + std::to_string(res.status) + " " +
                               std::to_string(res.body.size()) + " " +
                               std::to_string(micros / 1000.0).substr(0, 6) + "ms\n";
      std::fwrite(line.data(), 1, line.size(), log);
      std::fflush(log);
    });
  }

  server->Post("/api/sync", [&store](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
    serveSync(store, req, res, reader);
  });
  server->Post("/api/hello", [&store](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) {
    serveHello(store, req, res, reader);
  });
  server->Get("/.*", [&content, &inFlight = *inFlight](const httplib::Request& req,
                                                       httplib::Response& res) {
    serveFile(content, inFlight, req, res);
  });

  int port = options.port;
  if (port == 0) {
    port = server->bind_to_any_port(options.host);
  } else if (!server->bind_to_port(options.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    error = "cannot listen on " + options.host + ":" + std::to_string(options.port) +
            " (the port is taken or the address is not this machine's)";
    return nullptr;
  }
  return std::unique_ptr<WebService>(new WebService(std::move(inFlight), std::move(server), port));
}

bool WebService::run() {
  return server_->listen_after_bind();
}

void WebService::stop() {
  inFlight_->drain(kDrainLimit);
  server_->stop();
}

}  // namespace pellora::service
