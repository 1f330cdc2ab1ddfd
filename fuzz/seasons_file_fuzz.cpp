// A seasons file as the web service or the store hands it over: checking and reading never
// crash, and they agree on which texts are seasons files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "meta/seasons_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool valid = pellora::meta::isValidSeasonsFile(text);
  if (pellora::meta::parseSeasonsFile(text).has_value() != valid) std::abort();
  return 0;
}
