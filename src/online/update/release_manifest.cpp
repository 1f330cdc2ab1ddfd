/*
 * Reads the release manifest's JSON into an offer, a note that nothing newer exists, or an error
 * text. readManifest works in a fixed order: version, notes and date, then the comparison with the
 * running version, and the url and signature only for a newer release. The first problem found
 * ends the reading, so an error names one fault at a time. isDateTime tests a date by fixed
 * positions and the calendar without converting it.
 */
#include "online/update/release_manifest.h"

#include <nlohmann/json.hpp>

#include "online/update/minisign.h"
#include "online/update/semantic_version.h"

namespace pellora::online {

namespace {

using Json = nlohmann::ordered_json;

// The number of `width` digits at `text[at]`, or -1 when any is not a digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t width) {
  // Asking past the end counts as a missing digit. -1 cannot be mistaken for a value, since digits
  // never give a negative number.
  if (at + width > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The month must already be within 1 to 12, as it indexes the table. 2024 and 2000 are leap years,
// 1900 is not: it divides by 100 but not by 400.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

ManifestReading failed(std::string error) {
  return {std::nullopt, false, std::move(error)};
}

// A text field: none when absent; `bad` set when present but not text.
std::optional<std::string> textField(const Json& object, const char* name, bool& bad) {
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  if (!it->is_string()) {
    // The flag is only set, never cleared, so a caller can pass the same one to several reads and
    // test it after each.
    bad = true;
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace

// Twenty characters is the shortest full form: 19 up to the seconds and a "Z". The length test
// comes first because the fixed positions, and t[19] further down, are read without another check.
bool isDateTime(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SS
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[13] != ':' || t[16] != ':') return false;
  if (t[10] != 'T' && t[10] != 't') return false;
  const int year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
  const int hour = digitsAt(t, 11, 2), minute = digitsAt(t, 14, 2), second = digitsAt(t, 17, 2);
  // The order matters: daysInMonth is reached only with a month in range. A part that is not
  // digits arrives as -1 and fails the same tests.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
    return false;
  }
  // Second 60 is let through for leap seconds.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return false;
  }
  std::size_t at = 19;
  if (t[at] == '.') {
    ++at;
    const std::size_t first = at;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9')
      ++at;
    // A point needs at least one digit after it, so "09:30:00.Z" fails.
    if (at == first) return false;
  }
  const std::string_view zone = t.substr(at);
  if (zone == "Z" || zone == "z") return true;
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return false;
  const int zoneHour = digitsAt(zone, 1, 2), zoneMinute = digitsAt(zone, 4, 2);
  return zoneHour >= 0 && zoneHour <= 23 && zoneMinute >= 0 && zoneMinute <= 59;
}

ManifestReading readManifest(std::string_view text, std::string_view runningVersion,
                             std::string_view platform) {
  // The last argument turns exceptions off: broken JSON comes back as a discarded value to test.
  const Json manifest = Json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) {
    return failed("the release manifest is not a JSON object");
  }
  bool bad = false;
  const std::optional<std::string> version = textField(manifest, "version", bad);
  // A version that is not text ends here too, so `bad` is still false when the notes are read.
  if (!version) return failed("the release manifest has no version");
  const std::optional<SemanticVersion> offered = parseSemanticVersion(*version);
  if (!offered) return failed("the release manifest's version is not a semantic version");
  const std::optional<std::string> notes = textField(manifest, "notes", bad);
  if (bad) return failed("the release manifest's notes are not text");
  const std::optional<std::string> date = textField(manifest, "pub_date", bad);
  if (bad || (date && !isDateTime(*date))) {
    return failed("the release manifest's pub_date is not a date-time");
  }

  const std::optional<SemanticVersion> running = parseSemanticVersion(runningVersion);
  if (!running) return failed("the running version is not a semantic version");
  // An equal version is current as well: 0.3.2 offered to a running 0.3.2 gives no offer.
  if (compareVersions(*offered, *running) <= 0) return {std::nullopt, true, {}};

  // Starts at the manifest itself, which serves the form without `platforms`, and moves to the
  // platform's entry when there is one.
  const Json* entry = &manifest;
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end()) {
    if (!platforms->is_object()) return failed("the release manifest's platforms is not an object");
    const auto it = platforms->find(std::string(platform));
    if (it == platforms->end()) {
      return failed("the release manifest has no entry for " + std::string(platform));
    }
    if (!it->is_object()) {
      return failed("the release manifest's entry for " + std::string(platform) +
                    " is not an object");
    }
    entry = &*it;
  }
  const std::optional<std::string> url = textField(*entry, "url", bad);
  if (!url) return failed("the release manifest has no url for " + std::string(platform));
  if (url->substr(0, 8) != "https://") {
    return failed("the release manifest's url is not an HTTPS address");
  }
  const std::optional<std::string> signature = textField(*entry, "signature", bad);
  if (!signature) {
    return failed("the release manifest has no signature for " + std::string(platform));
  }
  // Only the form is tested here, which stops an unreadable signature before any download. The
  // file is verified against it in ReleaseUpdates::verifyAndUnpack.
  if (const Parsed<MinisignSignature> parsed = parseMinisignSignature(*signature); !parsed.value) {
    return failed(parsed.error);
  }
  return {ReleaseOffer{*version, notes.value_or(""), date.value_or(""), *url, *signature,
                       entry->dump()},
          false,
          {}};
}

}  // namespace pellora::online
