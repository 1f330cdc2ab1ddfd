/*
 * Lays out on disk what a run of the service needs and turns it into the program's arguments. The
 * constructor fills one temporary folder with certificates and content, with files and links that
 * lead to the secret text mixed in. start() then launches the program through serveArgs() and
 * keeps it in `service`, where client() looks up the port, so a useful client is made after
 * start(). SyncRequest and testKey() stand apart from the fixture and build request data without
 * touching the disk.
 */
#include "service_fixture.h"

#include <stdexcept>

namespace pellora::service::testing {

std::string seasonsFileText(const std::string& updated) {
  nlohmann::ordered_json file;
  file["v"] = 1;
  file["updated"] = updated;
  file["seasons"] = nlohmann::ordered_json::array({{{"id", "winter"},
                                                    {"name", "Winter"},
                                                    {"kind", "base"},
                                                    {"from", "12-01"},
                                                    {"to", "02-28"},
                                                    {"motif", "snowflake"},
                                                    {"particles", "snow"},
                                                    {"tagline", "Snow is falling on brenvo"},
                                                    {"palette",
                                                     {{"base", "#5b8fd6"},
                                                      {"deep", "#1c2f5c"},
                                                      {"light", "#e8f4ff"},
                                                      {"accent", "#9fd8ff"},
                                                      {"glow", "#ffffff"}}}},
                                                   {{"id", "eid"},
                                                    {"name", "Eid al-Fitr"},
                                                    {"kind", "event"},
                                                    {"dates", {{"2027-03-09", "2027-03-14"}}},
                                                    {"motif", "lantern"},
                                                    {"particles", "lanterns"},
                                                    {"tagline", "Eid Mubarak!"},
                                                    {"palette",
                                                     {{"base", "#1f9e6e"},
                                                      {"deep", "#0b2a20"},
                                                      {"light", "#eafff5"},
                                                      {"accent", "#f3c86b"},
                                                      {"glow", "#fff1b8"}}}}});
  return file.dump(2);
}

// Members are built in the order the header declares them: `folder` must come before `certs`,
// `data` and `content`, which use its path. They go in reverse, so `service` is killed before its
// folder is removed and its database dropped. Moving a declaration would break one or the other.
ServiceFixture::ServiceFixture(StoreKind kind)
    : store(kind),
      database(kind == StoreKind::postgres ? std::make_unique<TestDatabase>() : nullptr),
      certs(makeTestCertificates(folder.path())),
      data(folder / "data"),
      content(folder / "content") {
  writeFile(content / "seasons.json", seasonsFileText());
  writeFile(content / "updates/pellora/windows.json",
            R"({"version":"0.3.3","notes":"Faster levels","pub_date":"2026-12-01T10:00:00Z",)"
            R"("platforms":{"windows-x86_64":{"url":"https://127.0.0.1/releases/)"
            R"(pellora-0.3.3-setup.exe","signature":"dW50cnVzdGVkIGNvbW1lbnQ="}}})");
  // Larger than one read chunk, with every byte value.
  for (int i = 0; i < 200'000; ++i)
    release += static_cast<char>((i * 7 + i / 256) & 0xFF);
  // Byte i is (i * 7 + i / 256) mod 256: byte 0 is 0 and byte 256 is 1793 mod 256 = 1.
  // Neighbouring blocks of 256 therefore differ, and a block sent twice or out of place shows when
  // a body is compared with `release`.
  writeFile(content / "releases/pellora-0.3.3-setup.exe", release);
  writeFile(folder / "secret.txt", kSecret);
  // The same secret under a dot name inside the content folder, so one search for kSecret covers
  // this case and the links below.
  writeFile(content / ".hidden.json", kSecret);
  std::filesystem::create_symlink(folder / "secret.txt", content / "link-out.json");
  // This link leads back to the folder that holds `content`, so "up/secret.txt" reaches the secret
  // through a directory, where link-out.json reaches it directly. It also makes a cycle for code
  // that follows links while walking the tree.
  std::filesystem::create_directory_symlink(folder.path(), content / "up");
}

std::vector<std::string> ServiceFixture::serveArgs(int port) const {
  std::vector<std::string> args = {"--listen", "127.0.0.1:" + std::to_string(port)};
  for (auto& arg : storeArgs())
    args.push_back(std::move(arg));
  for (auto arg : {"--content", content.c_str(), "--tls-cert", certs.certFile.c_str(), "--tls-key",
                   certs.keyFile.c_str()})
    args.emplace_back(arg);
  return args;
}

// `database` is set only when the fixture was built for PostgreSQL, so `store` must not be changed
// afterwards.
std::vector<std::string> ServiceFixture::storeArgs() const {
  if (store == StoreKind::postgres) return {"--database", database->url()};
  return {"--data", data.string()};
}

void ServiceFixture::start() {
  // The new instance is up before the assignment destroys one already held, and if startInstance()
  // throws, the old one stays.
  service = startInstance();
}

std::unique_ptr<ServiceProcess> ServiceFixture::startInstance() const {
  std::string failure;
  auto instance = ServiceProcess::start(serveArgs(), failure);
  if (!instance) throw std::runtime_error("the service did not start: " + failure);
  return instance;
}

std::unique_ptr<HttpsClient> ServiceFixture::client() const {
  // The port is read once, here: 0 without a service, and a client kept over a restart needs
  // setPort().
  return std::make_unique<HttpsClient>(certs.caFile, service ? service->port() : 0);
}

std::string SyncRequest::body() const {
  // ordered_json writes the keys in the order they are set here, while the objects inside
  // `seasons` and `daily` are plain json and come out sorted by key.
  nlohmann::ordered_json out;
  out["game"] = "pellora";
  out["delta"] = delta;
  out["seq"] = seq;
  out["inv"] = inv;
  out["seasons"] = seasons;
  out["daily"] = daily;
  out["join"] = join;
  out["player"] = player;
  out["device"] = device;
  return out.dump();
}

std::string testKey(int n) {
  static constexpr char kAlphabet[] = "0123456789abcdefghjkmnpqrstvwxyz";
  std::string key = "bk_";
  // Unsigned arithmetic wraps where int would overflow, and the alphabet has 32 characters, so
  // value % 32 is a valid index. For n = 0 the value is 12345, 12345 % 32 is 25, and the key
  // starts with "bk_s".
  unsigned value = static_cast<unsigned>(n) * 2654435761u + 12345u;
  for (int i = 0; i < 20; ++i) {
    key += kAlphabet[value % 32];
    value = value * 1103515245u + 12345u + static_cast<unsigned>(i);
  }
  return key;
}

}  // namespace pellora::service::testing
