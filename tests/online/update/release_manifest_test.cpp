/*
 * Builds update manifests as JSON, passes their text to readManifest with a running version and
 * checks which of three results comes back: an offer, "current" or an error. The manifest helper
 * makes a complete one, and each faulty variant changes a copy of it in one respect, so that a
 * failure points to that change. Further tests check what an offer carries and which date-times
 * are accepted. Nothing is downloaded and no signature is verified.
 */
#include "online/update/release_manifest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "release_signer.h"

namespace pellora::online {
namespace {

using Json = nlohmann::ordered_json;
using testing::toBase64;

// A signature file of the right shape (its bytes sign nothing): reading a manifest checks the
// form only; the file is checked against it after the download.
std::string wellFormedSignature() {
  // Base64 is applied twice: to the binary lines inside and to the whole text. The first binary
  // line holds 2 + 8 + 64 = 74 bytes (algorithm, key identifier, signature), the second the 64
  // bytes of the global signature.
  return toBase64("untrusted comment: signature from minisign secret key\n" +
                  toBase64("ED" + std::string(8, 'k') + std::string(64, 's')) +
                  "\ntrusted comment: timestamp:1765800000 version:0.3.3\n" +
                  toBase64(std::string(64, 'g')) + "\n");
}

// Only the version varies; the url names 0.3.3 whatever `version` says, and the cases do not
// depend on the two agreeing.
Json manifest(const char* version) {
  return Json{{"version", version},
              {"notes", "Faster levels."},
              {"pub_date", "2026-12-01T09:30:00Z"},
              {"platforms",
               {{"windows-x86_64",
                 {{"signature", wellFormedSignature()},
                  {"url", "https://play.brenvo.com/releases/pellora-0.3.3-setup.exe"}}}}}};
}

struct ManifestCase {
  const char* name;
  Json manifest;
  const char* running;
  const char* outcome;  // "offer", "current" or a part of the error
};

TEST(ReleaseManifest, ReadsAsExpected) {
  Json noPlatform = manifest("0.3.3");
  // The entry itself stays complete and only its key changes, so the error must come from the
  // missing windows-x86_64 key.
  noPlatform["platforms"] = Json{{"linux-x86_64", noPlatform["platforms"]["windows-x86_64"]}};
  Json noUrl = manifest("0.3.3");
  noUrl["platforms"]["windows-x86_64"].erase("url");
  Json noSignature = manifest("0.3.3");
  noSignature["platforms"]["windows-x86_64"].erase("signature");
  Json badSignature = manifest("0.3.3");
  // The question mark is outside the base64 alphabet.
  badSignature["platforms"]["windows-x86_64"]["signature"] = "c2lnbmF0dXJl?";
  Json badDate = manifest("0.3.3");
  badDate["pub_date"] = "1 December 2026";
  Json badDay = manifest("0.3.3");
  // The form is right, but 2026 is no leap year, so February ends on the 28th.
  badDay["pub_date"] = "2026-02-29T09:30:00Z";
  Json noDate = manifest("0.3.3");
  noDate.erase("pub_date");
  noDate.erase("notes");
  Json flat = manifest("0.3.3");
  // Url and signature are copied to the top level before `platforms` goes, as they are read from
  // there.
  flat["url"] = flat["platforms"]["windows-x86_64"]["url"];
  flat["signature"] = flat["platforms"]["windows-x86_64"]["signature"];
  flat.erase("platforms");
  Json httpUrl = manifest("0.3.3");
  httpUrl["platforms"]["windows-x86_64"]["url"] = "http://play.brenvo.com/r.exe";
  Json numberVersion = manifest("0.3.3");
  numberVersion["version"] = 3;
  // With no platforms at all this manifest would be an error if it were newer. Its case expects
  // "current", which holds only while the version is compared before an entry is looked for.
  Json olderWithoutPlatform = manifest("0.3.1");
  olderWithoutPlatform.erase("platforms");

  // A pre-release ranks below its release: running 0.3.2 is not offered 0.3.2-rc.1, while running
  // 0.3.2-rc.1 is offered 0.3.2. Build metadata does not count, so 0.3.2+1 is no news to 0.3.2.
  const std::vector<ManifestCase> cases = {
      {"newer release", manifest("0.3.3"), "0.3.2", "offer"},
      {"equal version", manifest("0.3.2"), "0.3.2", "current"},
      {"lower version", manifest("0.3.1"), "0.3.2", "current"},
      {"lower major", manifest("0.2.9"), "0.3.2", "current"},
      {"newer pre-release of the next version", manifest("0.3.3-rc.1"), "0.3.2", "offer"},
      {"pre-release of the running version", manifest("0.3.2-rc.1"), "0.3.2", "current"},
      {"release of a running pre-release", manifest("0.3.2"), "0.3.2-rc.1", "offer"},
      {"later pre-release of a running one", manifest("0.3.2-rc.2"), "0.3.2-rc.1", "offer"},
      {"only build metadata differs", manifest("0.3.2+1"), "0.3.2", "current"},
      {"a lower version names no platform and is still current", olderWithoutPlatform, "0.3.2",
       "current"},
      {"no platform entry", noPlatform, "0.3.2", "has no entry for windows-x86_64"},
      {"no url", noUrl, "0.3.2", "has no url for windows-x86_64"},
      {"no signature", noSignature, "0.3.2", "has no signature for windows-x86_64"},
      {"signature not base64", badSignature, "0.3.2", "the signature is not valid base64"},
      {"pub_date not a date-time", badDate, "0.3.2", "pub_date is not a date-time"},
      {"pub_date on a day that does not exist", badDay, "0.3.2", "pub_date is not a date-time"},
      {"no pub_date and no notes", noDate, "0.3.2", "offer"},
      {"flat manifest without platforms", flat, "0.3.2", "offer"},
      {"url not HTTPS", httpUrl, "0.3.2", "url is not an HTTPS address"},
      {"version not text", numberVersion, "0.3.2", "has no version"},
      {"version not semantic", manifest("0.3"), "0.3.2", "is not a semantic version"},
      {"not an object", Json::array({1, 2}), "0.3.2", "is not a JSON object"},
  };
  for (const ManifestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ManifestReading reading = readManifest(c.manifest.dump(), c.running);
    // Made a std::string so that the comparisons below compare text and not pointers.
    const std::string outcome = c.outcome;
    if (outcome == "offer") {
      ASSERT_TRUE(reading.offer) << reading.error;
      EXPECT_EQ(reading.offer->version, c.manifest["version"].get<std::string>());
      EXPECT_EQ(reading.offer->url.substr(0, 8), "https://");
      EXPECT_FALSE(reading.current);
    } else if (outcome == "current") {
      // Being up to date is no error: `current` is set and the error stays empty.
      EXPECT_TRUE(reading.current) << reading.error;
      EXPECT_FALSE(reading.offer);
      EXPECT_EQ(reading.error, "");
    } else {
      // An error excludes both other results, so a caller cannot take a broken manifest for
      // "nothing new".
      EXPECT_FALSE(reading.offer);
      EXPECT_FALSE(reading.current);
      EXPECT_NE(reading.error.find(outcome), std::string::npos) << reading.error;
    }
  }
}

TEST(ReleaseManifest, OfferCarriesTheEntry) {
  const ManifestReading reading = readManifest(manifest("0.3.3").dump(), "0.3.2");
  ASSERT_TRUE(reading.offer);
  EXPECT_EQ(reading.offer->notes, "Faster levels.");
  EXPECT_EQ(reading.offer->date, "2026-12-01T09:30:00Z");
  // The signature is handed on as the manifest has it, still in base64.
  EXPECT_EQ(reading.offer->signature, wellFormedSignature());
  // `raw` is itself JSON text with the url at its top level, so it is parsed and not compared as a
  // string.
  EXPECT_EQ(Json::parse(reading.offer->raw)["url"],
            "https://play.brenvo.com/releases/pellora-0.3.3-setup.exe");
}

TEST(ReleaseManifest, DateTimes) {
  // Lower-case "t" and "z", a leap second (60), a fraction and offsets either side of UTC are all
  // accepted; 2024 is a leap year, so its 29 February exists.
  for (const char* good : {"2026-12-01T09:30:00Z", "2026-12-01t09:30:00z",
                           "2024-02-29T23:59:60.123+05:30", "2026-12-01T00:00:00-08:00"}) {
    EXPECT_TRUE(isDateTime(good)) << good;
  }
  // Each text breaks one rule: a part or the offset is missing, a number is out of range (month
  // 13, hour 24, minute 60), a point has no digits after it, the offset's hour has one digit, or
  // something stands before or after the date-time.
  for (const char* bad :
       {"", "2026-12-01", "2026-12-01T09:30:00", "2026-13-01T09:30:00Z", "2026-12-32T09:30:00Z",
        "2025-02-29T09:30:00Z", "2026-12-01T24:00:00Z", "2026-12-01T09:60:00Z",
        "2026-12-01 09:30:00Z", "2026-12-01T09:30:00.Z", "2026-12-01T09:30:00+5:30",
        "2026-12-01T09:30:00+05:30x", "2026-12-01T09:30:00Zjunk", "+2026-12-01T09:30:00Z"}) {
    EXPECT_FALSE(isDateTime(bad)) << bad;
  }
}

}  // namespace
}  // namespace pellora::online
