/*
 * Steps a 32-bit state by a fixed odd constant and scrambles a copy of it into each number.
 */
#include "core/random_source.h"

namespace pellora {

RandomSource::RandomSource(std::int64_t seed)
    : state_(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed))) {
  if (state_ == 0) state_ = 1;
}

double RandomSource::next() {
  state_ += 0x6D2B79F5u;
  std::uint32_t z = state_;
  z = (z ^ (z >> 15)) * (z | 1u);
  z ^= z + (z ^ (z >> 7)) * (z | 61u);
  // Dividing by 2^32 keeps even the largest value below 1.
  return static_cast<double>(z ^ (z >> 14)) / 4294967296.0;
}

int RandomSource::nextInt(int m) {
  return static_cast<int>(next() * m);
}

}  // namespace pellora
