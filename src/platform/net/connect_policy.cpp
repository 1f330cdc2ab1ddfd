/*
 * Splits an HTTPS address into host, port and target, and lets a request through only when its
 * origin equals one on the list. List entries and requests go through the same parser and the same
 * origin(), so both sides have a lower-case host and a written-out port, and comparing plain
 * strings is enough. The caller gets the address rebuilt from the parsed parts, not its own text,
 * so what was checked is what is asked for. The first rule an address breaks ends the parse with
 * that reason.
 */
#include "platform/net/connect_policy.h"

#include <algorithm>
#include <charconv>

namespace pellora::net {

namespace {

constexpr std::string_view kScheme = "https://";

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isIpv6Char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
}

AddressParse failure(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

// A host name or IPv4 literal, already in lower case: labels of [a-z0-9-], none empty.
bool plainHost(std::string_view host) {
  if (host.empty() || !std::all_of(host.begin(), host.end(), isNameChar)) return false;
  if (host.front() == '.' || host.back() == '.') return false;
  return host.find("..") == std::string_view::npos;
}

}  // namespace

std::string HttpsAddress::origin() const {
  std::string out(kScheme);
  out.append(host);
  out.push_back(':');
  out.append(std::to_string(port));
  return out;
}

std::string HttpsAddress::url() const {
  std::string out = origin();
  out.append(target);
  return out;
}

AddressParse parseHttpsAddress(std::string_view text) {
  // Only visible ASCII: no blanks, control characters or bytes another parser might read
  // differently; a backslash counts as a slash for some parsers, so it is refused too.
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return failure("the address holds blanks or control characters");
    if (c == '\\') return failure("the address holds a backslash");
  }
  // Must come before the loop, which indexes `text` up to the length of the scheme.
  if (text.size() < kScheme.size()) return failure("not an HTTPS address");
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (lower(text[i]) != kScheme[i]) return failure("not an HTTPS address");
  }
  std::string_view rest = text.substr(kScheme.size());
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view target =
      authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) {
    return failure("user information in the address");
  }
  if (authority.find('%') != std::string_view::npos) return failure("escapes in the host");

  HttpsAddress address;
  std::string_view portText;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return failure("unclosed IPv6 literal");
    std::string host;
    for (char c : authority.substr(1, close - 1))
      host.push_back(lower(c));
    if (host.empty() || !std::all_of(host.begin(), host.end(), isIpv6Char)) {
      return failure("malformed IPv6 literal");
    }
    address.host.reserve(host.size() + 2);
    address.host.push_back('[');
    address.host.append(host);
    address.host.push_back(']');
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return failure("malformed IPv6 literal");
      hasPort = true;
      portText = after.substr(1);
    }
  } else {
    // The last colon splits off the port: "a:1:2" gives the host "a:1", whose colon plainHost then
    // refuses. Without a colon, substr(0, npos) takes the whole authority.
    const std::size_t colon = authority.rfind(':');
    std::string_view hostText = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      hasPort = true;
      portText = authority.substr(colon + 1);
    }
    std::string host;
    for (char c : hostText)
      host.push_back(lower(c));
    if (host.empty()) return failure("no host in the address");
    if (host.back() == '.') return failure("a host name ending in a dot");
    if (!plainHost(host))
      return failure("a host name with characters other than a-z, 0-9, - and .");
    address.host = std::move(host);
  }
  if (hasPort) {
    int port = 0;
    const char* first = portText.data();
    const char* last = first + portText.size();
    const auto [end, ec] = std::from_chars(first, last, port);
    // from_chars stops at the first character that does not fit, so "80x" leaves `end` short of
    // `last`; "-1" parses and falls to the range test. An empty text, as in "host:", is refused
    // rather than read as 443, and so is "000443" for its length.
    if (portText.empty() || portText.size() > 5 || ec != std::errc{} || end != last || port < 1 ||
        port > 65535) {
      return failure("a malformed port");
    }
    address.port = port;
  }
  // "?a=1#top" becomes "/?a=1", and an empty target becomes "/", so the target starts with a slash
  // and can follow the port directly in url().
  std::string path(target.substr(0, target.find('#')));
  if (path.empty() || path.front() == '?') path.insert(path.begin(), '/');
  address.target = std::move(path);
  return {std::move(address), {}};
}

ConnectPolicy::ConnectPolicy(const std::vector<std::string>& origins) {
  for (const std::string& origin : origins) {
    if (const AddressParse parsed = parseHttpsAddress(origin); parsed.address) {
      origins_.push_back(parsed.address->origin());
    }
  }
}

ConnectPolicy::Verdict ConnectPolicy::check(std::string_view url) const {
  const AddressParse parsed = parseHttpsAddress(url);
  if (!parsed.address) return {std::nullopt, "refused: " + parsed.error};
  const std::string origin = parsed.address->origin();
  if (std::find(origins_.begin(), origins_.end(), origin) == origins_.end()) {
    return {std::nullopt,
            "refused: " + origin + " is neither the game's service nor the maker's site"};
  }
  return {parsed.address->url(), {}};
}

}  // namespace pellora::net
