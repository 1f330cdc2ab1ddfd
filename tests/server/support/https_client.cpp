/*
 * Sends HTTPS requests to the loopback address through one libcurl handle and gathers status,
 * headers and body into a `Reply`. The request methods set what is special to their kind and leave
 * the shared options and the transfer to `perform`. The handle keeps its options between requests,
 * so the methods also take back settings that would disturb the next one or point to memory about
 * to go.
 */
#include "https_client.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pellora::service::testing {

namespace {

// The body belongs to one reply, while the counter belongs to the client and is atomic, so another
// thread can follow a running transfer.
struct BodySink {
  std::string* body;
  std::atomic<std::size_t>* received;
};

// libcurl ends the transfer with an error if a callback reports fewer bytes than it was handed.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* out) {
  auto* sink = static_cast<BodySink*>(out);
  sink->body->append(data, size * count);
  *sink->received += size * count;
  return size * count;
}

// Called for each header line, the status line and the closing blank line included; those without
// a colon are passed over. Names are stored in lower case, and a repeated header keeps its last
// value.
std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* out) {
  const std::string line(data, size * count);
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    // If nothing but the line end is left, the search gives npos, npos + 1 wraps to 0, and the
    // value becomes empty.
    value.erase(value.find_last_not_of(" \t\r\n") + 1);
    (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
  }
  return size * count;
}

struct Upload {
  const std::string* body;
  std::size_t sent = 0;
};

// With 100 bytes to send and room for 64, the calls return 64, 36 and then 0, which tells libcurl
// that the body is complete.
std::size_t sendChunk(char* out, std::size_t size, std::size_t count, void* state) {
  auto* upload = static_cast<Upload*>(state);
  const std::size_t n = std::min(size * count, upload->body->size() - upload->sent);
  std::memcpy(out, upload->body->data() + upload->sent, n);
  upload->sent += n;
  return n;
}

}  // namespace

// `name` must be in lower case, as the stored names are. A missing header reads the same as an
// empty one.
std::string Reply::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

HttpsClient::HttpsClient(std::filesystem::path caFile, int port)
    : curl_(curl_easy_init()), caFile_(std::move(caFile)), port_(port) {}

HttpsClient::~HttpsClient() {
  curl_easy_cleanup(curl_);
}

void HttpsClient::setReceiveLimit(long bytesPerSecond) {
  curl_easy_setopt(curl_, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(bytesPerSecond));
}

Reply HttpsClient::perform(const std::string& path) {
  Reply reply;
  const std::string url = "https://127.0.0.1:" + std::to_string(port_) + path;
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  // Without this libcurl would resolve "/../" itself and the service would not see the path as the
  // test wrote it.
  curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile_.c_str());
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 15000L);
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collectBody);
  received_ = 0;
  BodySink sink{&reply.body, &received_};
  // The sink and the reply are locals, so these pointers go stale on return; each call sets them
  // anew before its transfer.
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, collectHeader);
  curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &reply.headers);
  if (curl_easy_perform(curl_) == CURLE_OK) {
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply.status);
  } else {
    // Status 0 means no complete answer: refused connection, failed TLS check, timeout or broken
    // transfer. Headers and body may still hold what came before.
    reply.status = 0;
  }
  return reply;
}

Reply HttpsClient::get(const std::string& path) {
  curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
  return perform(path);
}

Reply HttpsClient::head(const std::string& path) {
  curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
  Reply reply = perform(path);
  // Otherwise later requests on this handle would also go without a body.
  curl_easy_setopt(curl_, CURLOPT_NOBODY, 0L);
  return reply;
}

Reply HttpsClient::post(const std::string& path, const std::string& body,
                        const std::string& contentType) {
  const std::string type = "Content-Type: " + contentType;
  curl_slist* headers = curl_slist_append(nullptr, type.c_str());
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl_, CURLOPT_POST, 1L);
  // libcurl does not copy this data, so `body` must stay unchanged until `perform` returns. The
  // explicit size lets it contain zero bytes.
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  Reply reply = perform(path);
  // The handle must let go of the list before it is freed.
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  return reply;
}

Reply HttpsClient::postChunked(const std::string& path, const std::string& body) {
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
  Upload upload{&body};
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl_, CURLOPT_POST, 1L);
  // With no fields set, libcurl asks the read callback for the body; the size of -1 says its
  // length is unknown.
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
  curl_easy_setopt(curl_, CURLOPT_READFUNCTION, sendChunk);
  curl_easy_setopt(curl_, CURLOPT_READDATA, &upload);
  Reply reply = perform(path);
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
  // `upload` ends with this call, so the handle goes back to its default reader.
  curl_easy_setopt(curl_, CURLOPT_READFUNCTION, nullptr);
  curl_easy_setopt(curl_, CURLOPT_READDATA, nullptr);
  curl_slist_free_all(headers);
  return reply;
}

}  // namespace pellora::service::testing
