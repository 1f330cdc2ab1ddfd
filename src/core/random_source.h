// RandomSource: the seeded generator every level is dealt from (Mulberry32, bit for bit).
// The same seed gives the same sequence on every machine and every run; nothing but the
// level generator uses it.
#pragma once

#include <cstdint>

namespace pellora {

class RandomSource {
 public:
  // The seed is reduced modulo 2^32 (a negative seed wraps: -1 gives 4294967295); 0 becomes 1.
  explicit RandomSource(std::int64_t seed);

  [[nodiscard]] std::uint32_t state() const { return state_; }

  double next();       // a real number in [0, 1)
  int nextInt(int m);  // a whole number in 0 .. m-1, for m >= 1: floor(next() * m)

 private:
  std::uint32_t state_;
};

}  // namespace pellora
