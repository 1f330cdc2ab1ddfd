// A release manifest as the web service hands it over: reading never crashes and ends in
// exactly one of an offer, "current" or an error that says what is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/update/release_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pellora::online::ManifestReading reading = pellora::online::readManifest(text, "0.3.2");
  const int outcomes =
      (reading.offer ? 1 : 0) + (reading.current ? 1 : 0) + (reading.error.empty() ? 0 : 1);
  if (outcomes != 1) std::abort();
  if (reading.offer && reading.offer->url.substr(0, 8) != "https://") std::abort();
  return 0;
}
