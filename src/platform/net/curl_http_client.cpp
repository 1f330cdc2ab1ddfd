#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#if defined(_WIN32)
#include <fstream>
#include <iterator>
#else
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#endif

#include "platform/files/utf8_path.h"

namespace pellora::net {

namespace {

// How long the worker waits in libcurl between looks at its transfers: while some run (libcurl
// shortens it for their own timeouts), and while none do.
constexpr int kBusyWaitMs = 1000;
constexpr int kIdleWaitMs = 60'000;

#if defined(_WIN32)
// Windows' own TLS (Schannel) reads the authority file itself, and then trusts what it holds
// instead of the system's authorities: the extra authority is a setting for tests, whose
// service only that authority vouches for. The file's name, when it holds a certificate.
using Authorities = std::string;
Authorities readAuthorities(const std::string& file) {
  if (file.empty()) return {};
  std::ifstream in(pathFromUtf8(file), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text.find("-----BEGIN CERTIFICATE-----") != std::string::npos ? file : std::string();
}
void releaseAuthorities(Authorities&) {}
#else
// The certificates of a PEM file; empty when it cannot be read or holds none. They are added
// to OpenSSL's store of the system's authorities for every connection.
using Authorities = std::vector<X509*>;
Authorities readAuthorities(const std::string& file) {
  Authorities out;
  if (file.empty()) return out;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return out;
  while (X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr))
    out.push_back(cert);
  std::fclose(f);
  return out;
}
void releaseAuthorities(Authorities& authorities) {
  for (X509* cert : authorities)
    X509_free(cert);
}
#endif

struct Job {
  std::uint64_t id = 0;
  HttpRequest request;
  std::string url;  // as the policy rebuilt it
};

struct Ended {
  std::uint64_t id = 0;
  HttpResponse response;
};

struct Transfer {
  std::uint64_t id = 0;
  bool keepAlive = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string answer;
  std::FILE* file = nullptr;  // the answer goes here instead, when the request names a file
  std::size_t received = 0;
  std::size_t limit = 0;
  bool tooBig = false;
  bool writeFailed = false;
  std::array<char, CURL_ERROR_SIZE> error{};
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (transfer->received + n > transfer->limit) {
    transfer->tooBig = true;
    return 0;  // anything short of n ends the transfer
  }
  transfer->received += n;
  if (transfer->file != nullptr) {
    if (std::fwrite(data, 1, n, transfer->file) != n) {
      transfer->writeFailed = true;
      return 0;
    }
    return n;
  }
  transfer->answer.append(data, n);
  return n;
}

}  // namespace

struct CurlHttpClient::Worker {
  explicit Worker(CurlClientOptions o) : options(std::move(o)) {
    thread = std::thread([this] { run(); });
  }

  ~Worker() {
    CURLM* running = nullptr;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      running = multi;
    }
    wakeUp(running);
    thread.join();
    if (multi != nullptr) curl_multi_cleanup(multi);
    releaseAuthorities(authorities);
  }

  // Wakes the worker: libcurl's wait once it runs, else the wait for requests.
  void wakeUp(CURLM* running) {
    if (running != nullptr) {
      curl_multi_wakeup(running);
    } else {
      arrived.notify_all();
    }
  }

  // ---- interface thread ----

  void submit(Job job) {
    CURLM* running = nullptr;
    {
      std::lock_guard lock(mutex);
      if (job.request.keepAlive) ++keepAliveLeft;
      incoming.push_back(std::move(job));
      running = multi;
    }
    wakeUp(running);
  }

  void endAtOnce(std::uint64_t id, HttpResponse response) {
    {
      std::lock_guard lock(mutex);
      ended.push_back({id, std::move(response)});
    }
    if (options.wake) options.wake();
  }

  std::vector<Ended> takeEnded() {
    std::lock_guard lock(mutex);
    std::vector<Ended> out;
    out.swap(ended);
    return out;
  }

  void waitKeepAlive(int limitMs) {
    std::unique_lock lock(mutex);
    done.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return keepAliveLeft == 0; });
  }

  // Has the worker set up now, if no request has yet, and waits for it.
  void waitStarted() {
    std::unique_lock lock(mutex);
    setUpAsked = true;
    arrived.notify_all();
    started.wait(lock, [this] { return hasStarted; });
  }

  // ---- worker thread ----

  // libcurl and TLS are set up on the first request, not when the client is made: the game
  // makes it while it starts, and setting them up then would compete with the first frame.
  // False when the client ends first.
  bool waitFirstUse() {
    std::unique_lock lock(mutex);
    arrived.wait(lock, [this] { return stopping || setUpAsked || !incoming.empty(); });
    return !stopping;
  }

  // Sets libcurl up and reads the extra authority; the error, or empty.
  std::string setUp() {
    // Once for the process, the first time any client starts.
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (global != CURLE_OK) {
      return "libcurl could not be set up (code " + std::to_string(global) + ")";
    }
    authorities = readAuthorities(options.caFile);
    CURLM* made = curl_multi_init();
    if (made == nullptr) return "libcurl could not make its transfer handle";
    std::lock_guard lock(mutex);
    multi = made;
    return {};
  }

  void run() {
    if (!waitFirstUse()) return;
    const std::string error = setUp();
    {
      std::lock_guard lock(mutex);
      hasStarted = true;
    }
    started.notify_all();
    if (error.empty()) {
      transfer();
    } else {
      refuseAll(std::string(kNetworkClientNotStarted) + ": " + error);
    }
  }

  // Without libcurl set up: every request ends with `error` as it comes, until the end.
  void refuseAll(const std::string& error) {
    std::unique_lock lock(mutex);
    for (;;) {
      arrived.wait(lock, [this] { return stopping || !incoming.empty(); });
      if (stopping) return;
      for (Job& job : incoming) {
        ended.push_back({job.id, HttpResponse{0, {}, error}});
        if (job.request.keepAlive) --keepAliveLeft;
      }
      incoming.clear();
      lock.unlock();
      done.notify_all();
      if (options.wake) options.wake();
      lock.lock();
    }
  }

  void transfer() {
    std::vector<Transfer*> running;
    for (;;) {
      std::deque<Job> jobs;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        jobs.swap(incoming);
      }
      for (Job& job : jobs)
        start(std::move(job), running);
      int still = 0;
      curl_multi_perform(multi, &still);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode result = msg->data.result;
        std::erase(running, transfer);
        finish(transfer, result);
      }
      // A new request and a stop wake the wait; with nothing under way it may last long, so
      // an idle game is not woken every second for nothing.
      curl_multi_poll(multi, nullptr, 0, running.empty() ? kIdleWaitMs : kBusyWaitMs, nullptr);
    }
    for (Transfer* transfer : running)
      release(transfer);
  }

  void start(Job job, std::vector<Transfer*>& running) {
    auto* t = new Transfer;
    t->id = job.id;
    t->keepAlive = job.request.keepAlive;
    t->limit = job.request.maxBytes > 0 ? job.request.maxBytes : options.maxAnswerBytes;
    if (!job.request.saveTo.empty()) {
      t->file = openFile(pathFromUtf8(job.request.saveTo), "wb");
      if (t->file == nullptr) {
        t->writeFailed = true;
        finish(t, CURLE_WRITE_ERROR);
        return;
      }
    }
    t->easy = curl_easy_init();
    if (t->easy == nullptr) {
      finish(t, CURLE_OUT_OF_MEMORY);
      return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error.data());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authorities.empty()) {
#if defined(_WIN32)
      curl_easy_setopt(e, CURLOPT_CAINFO, authorities.c_str());
#else
      curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Worker::addAuthorities);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
#endif
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     job.request.timeoutMs > 0 ? job.request.timeoutMs : options.requestTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
    if (job.request.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(job.request.body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, job.request.body.c_str());
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : job.request.headers) {
      t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    if (job.request.noCache) {
      t->headers = curl_slist_append(t->headers, "Cache-Control: no-cache, no-store");
      t->headers = curl_slist_append(t->headers, "Pragma: no-cache");
    }
    // libcurl would otherwise ask for "100-continue" before larger bodies and wait.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      finish(t, CURLE_FAILED_INIT);
      return;
    }
    running.push_back(t);
  }

#if !defined(_WIN32)
  static CURLcode addAuthorities(CURL*, void* sslContext, void* self) {
    auto* worker = static_cast<Worker*>(self);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // A certificate already present is no failure.
    for (X509* cert : worker->authorities)
      X509_STORE_add_cert(store, cert);
    return CURLE_OK;
  }
#endif

  void finish(Transfer* t, CURLcode result) {
    HttpResponse response;
    if (t->file != nullptr && std::fclose(t->file) != 0) t->writeFailed = true;
    t->file = nullptr;
    if (t->writeFailed) {
      response.error = "the answer could not be written to its file";
    } else if (result == CURLE_OK) {
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(t->answer);
    } else if (t->tooBig || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = "the answer is larger than allowed";
    } else {
      response.error =
          t->error[0] != 0 ? std::string(t->error.data()) : std::string(curl_easy_strerror(result));
    }
    const bool keepAlive = t->keepAlive;
    const std::uint64_t id = t->id;
    release(t);
    {
      std::lock_guard lock(mutex);
      ended.push_back({id, std::move(response)});
      if (keepAlive) --keepAliveLeft;
    }
    done.notify_all();
    if (options.wake) options.wake();
  }

  void release(Transfer* t) {
    if (t->file != nullptr) std::fclose(t->file);
    if (t->easy != nullptr) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_slist_free_all(t->headers);
    delete t;
  }

  CurlClientOptions options;
  // Set by the worker while it starts; read by others once `multi` or `hasStarted` is set.
  Authorities authorities;
  CURLM* multi = nullptr;  // guarded by mutex until the worker has ended
  std::mutex mutex;
  std::condition_variable done;
  std::condition_variable arrived;  // a request or the end, while libcurl is not running
  std::condition_variable started;
  bool setUpAsked = false;   // guarded by mutex: set up before any request
  bool hasStarted = false;   // guarded by mutex: set up, or failed to
  std::deque<Job> incoming;  // guarded by mutex
  std::vector<Ended> ended;  // guarded by mutex
  int keepAliveLeft = 0;     // guarded by mutex: keep-alive requests not ended yet
  bool stopping = false;     // guarded by mutex
  std::thread thread;
};

CurlHttpClient::CurlHttpClient(CurlClientOptions options)
    : worker_(std::make_unique<Worker>(std::move(options))) {}

CurlHttpClient::~CurlHttpClient() = default;

bool CurlHttpClient::extraAuthorityLoaded() const {
  worker_->waitStarted();
  return !worker_->authorities.empty();
}

void CurlHttpClient::send(HttpRequest request, HttpDone done) {
  const std::uint64_t id = ++lastId_;
  waiting_.emplace(id, std::move(done));
  ConnectPolicy::Verdict verdict = worker_->options.policy.check(request.url);
  if (!verdict.url) {
    worker_->endAtOnce(id, HttpResponse{0, {}, std::move(verdict.error)});
    return;
  }
  if (request.method != "GET" && request.method != "POST") {
    worker_->endAtOnce(id, HttpResponse{0, {}, "refused: method " + request.method});
    return;
  }
  worker_->submit(Job{id, std::move(request), std::move(*verdict.url)});
}

std::size_t CurlHttpClient::deliver() {
  std::size_t ran = 0;
  for (Ended& e : worker_->takeEnded()) {
    auto it = waiting_.find(e.id);
    if (it == waiting_.end()) continue;
    HttpDone done = std::move(it->second);
    waiting_.erase(it);
    if (done) done(std::move(e.response));
    ++ran;
  }
  return ran;
}

void CurlHttpClient::finishKeepAlive(int limitMs) {
  worker_->waitKeepAlive(limitMs);
}

}  // namespace pellora::net
