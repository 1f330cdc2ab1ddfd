// The meta record as stored or synced text: reading never crashes, and what is written back
// reads as the same record again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "meta/meta_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pellora::meta::MetaRecord record = pellora::meta::readMetaRecord(text);
  const std::string written = pellora::meta::writeMetaRecord(record);
  if (pellora::meta::readMetaRecord(written) != record) std::abort();
  return 0;
}
