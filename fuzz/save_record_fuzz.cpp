// The save record as stored text from outside: whatever it holds, loading never crashes, and
// what is written back reads as the same record again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progress/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto boosters = pellora::boosters();
  const pellora::SaveRecord record = pellora::SaveRecord::load(text, boosters);
  static_cast<void>(record.totalStars());
  static_cast<void>(record.starsOf(record.top));
  const std::string written = record.serialize();
  if (pellora::SaveRecord::load(written, boosters).serialize() != written) std::abort();
  return 0;
}
