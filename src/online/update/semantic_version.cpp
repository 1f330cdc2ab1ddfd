/*
 * Parses semantic versions into strings of digits and identifiers, and ranks two of them.
 * parseSemanticVersion takes the text apart from its end: build metadata, then the pre-release,
 * then the three numbers. compareVersions relies on the parser having refused leading zeros, so it
 * should be given parsed versions.
 */
#include "online/update/semantic_version.h"

#include <algorithm>

namespace pellora::online {

namespace {

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifierChars(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// "0" passes, "07" does not.
bool number(std::string_view s) {
  return allDigits(s) && (s.size() == 1 || s.front() != '0');
}

// Empty parts are kept, so "1..2" gives "1", "" and "2", and the caller's checks can refuse the
// empty one.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

// Without leading zeros the longer number is the larger: "10" beats "9" by length alone. At equal
// length text order is number order, so "12" comes below "15".
int compareNumbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int compareIdentifiers(std::string_view a, std::string_view b) {
  const bool an = allDigits(a);
  const bool bn = allDigits(b);
  if (an && bn) return compareNumbers(a, b);
  if (an != bn) return an ? -1 : 1;
  // Mixed identifiers compare as text, so "rc10" ranks below "rc9".
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<SemanticVersion> parseSemanticVersion(std::string_view text) {
  SemanticVersion v;
  // The "+" must be looked for first, because build metadata may contain a dash: "1.0.0+a-b" has
  // no pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    for (std::string_view id : split(build, '.')) {
      if (!identifierChars(id)) return std::nullopt;
    }
    v.build = std::string(build);
    text = text.substr(0, plus);
  }
  // Only the first dash separates; "1.0.0-x-y" has the single identifier "x-y".
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view id : split(text.substr(dash + 1), '.')) {
      if (!identifierChars(id) || (allDigits(id) && !number(id))) return std::nullopt;
      v.preRelease.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  const std::vector<std::string_view> core = split(text, '.');
  if (core.size() != 3 || !number(core[0]) || !number(core[1]) || !number(core[2])) {
    return std::nullopt;
  }
  v.major = std::string(core[0]);
  v.minor = std::string(core[1]);
  v.patch = std::string(core[2]);
  return v;
}

int compareVersions(const SemanticVersion& a, const SemanticVersion& b) {
  for (auto field : {&SemanticVersion::major, &SemanticVersion::minor, &SemanticVersion::patch}) {
    if (const int c = compareNumbers(a.*field, b.*field); c != 0) return c;
  }
  if (a.preRelease.empty() || b.preRelease.empty()) {
    if (a.preRelease.empty() == b.preRelease.empty()) return 0;
    return a.preRelease.empty() ? 1 : -1;  // a release outranks its pre-releases
  }
  const std::size_t n = std::min(a.preRelease.size(), b.preRelease.size());
  // "rc.1" against "rc.1.2" ties on both shared identifiers, and the lengths below then give -1.
  for (std::size_t i = 0; i < n; ++i) {
    if (const int c = compareIdentifiers(a.preRelease[i], b.preRelease[i]); c != 0) return c;
  }
  if (a.preRelease.size() == b.preRelease.size()) return 0;
  return a.preRelease.size() < b.preRelease.size() ? -1 : 1;
}

}  // namespace pellora::online
