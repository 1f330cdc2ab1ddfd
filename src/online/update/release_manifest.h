// The release manifest the web service offers at "/updates/{game}/{platform}.json": the newest
// release's `version`, `notes`, `pub_date` and one entry per platform under `platforms`, each
// with the release file's `url` and its minisign `signature` (base64 of the signature file).
// A manifest without `platforms` holds `url` and `signature` itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora::online {

// This program's entry of `platforms`.
inline constexpr std::string_view kReleasePlatform = "windows-x86_64";

struct ReleaseOffer {
  std::string version;
  std::string notes;
  std::string date;  // `pub_date` as given, empty when left out
  std::string url;
  std::string signature;
  std::string raw;  // the platform entry as received (JSON)
};

// What reading a manifest against the running version gave: a newer release, nothing newer
// (`current`), or what is wrong with the manifest.
struct ManifestReading {
  std::optional<ReleaseOffer> offer;
  bool current = false;
  std::string error;
};

// Reads the manifest `text` for `platform`, comparing its version with `runningVersion`. The
// version, notes and date are checked first; a version that is not newer than the running one
// is `current` whatever else the manifest holds. For a newer one the platform entry, its
// `url` (HTTPS) and its `signature` (a readable minisign signature) must be there.
[[nodiscard]] ManifestReading readManifest(std::string_view text, std::string_view runningVersion,
                                           std::string_view platform = kReleasePlatform);

// Whether `text` is an RFC 3339 date-time: "2026-12-01T09:30:00Z", with optional fractions of a
// second and a "+hh:mm" or "-hh:mm" offset instead of "Z".
[[nodiscard]] bool isDateTime(std::string_view text);

}  // namespace pellora::online
