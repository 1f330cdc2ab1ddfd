// The connect policy: the only addresses the game's network client may reach are HTTPS
// addresses on the origins it was given (the game's web service and the maker's site). Every
// other address is refused before any socket is opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::net {

// An address split into what the policy compares and what the request sends. The host is in
// lower case; the port is explicit (443 when the address gives none).
struct HttpsAddress {
  std::string host;  // "play.brenvo.com", "127.0.0.1" or "[::1]"
  int port = 443;
  std::string target;  // path and query, "/" at least; the fragment is dropped
  bool operator==(const HttpsAddress&) const = default;

  // "https://host:port" exactly as compared.
  [[nodiscard]] std::string origin() const;
  // The address rebuilt from its parts: what the client really asks for.
  [[nodiscard]] std::string url() const;
};

// Parses "https://host[:port][/target]". The scheme may be written in any case; the host must
// be a plain name of letters, digits, "-" and ".", an IPv4 literal or a bracketed IPv6
// literal, without user information, a trailing dot, escapes or white space. Returns the
// reason when the text is not such an address.
struct AddressParse {
  std::optional<HttpsAddress> address;
  std::string error;
};
[[nodiscard]] AddressParse parseHttpsAddress(std::string_view text);

class ConnectPolicy {
 public:
  ConnectPolicy() = default;
  // Allows the origins among `origins` that parse as HTTPS addresses (their paths are
  // ignored); the others allow nothing.
  explicit ConnectPolicy(const std::vector<std::string>& origins);

  // The address to ask for, rebuilt from its checked parts, when `url` may be reached;
  // otherwise the reason it is refused, starting "refused: ".
  struct Verdict {
    std::optional<std::string> url;
    std::string error;
  };
  [[nodiscard]] Verdict check(std::string_view url) const;

  [[nodiscard]] const std::vector<std::string>& origins() const { return origins_; }

 private:
  std::vector<std::string> origins_;  // "https://host:port"
};

}  // namespace pellora::net
