#include "platform/audio/spsc_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace pellora {
namespace {

TEST(SpscRing, KeepsOrderAcrossTheWrapAndRefusesWhenFull) {
  SpscRing<int, 4> ring;
  int out = 0;
  EXPECT_FALSE(ring.pop(out));
  int next = 0, expected = 0;
  for (int round = 0; round < 5; ++round) {  // the indices pass the end of the slots repeatedly
    while (ring.push(next))
      ++next;
    EXPECT_EQ(ring.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(ring.pop(out));
      EXPECT_EQ(out, expected++);
    }
  }
  while (ring.pop(out))
    EXPECT_EQ(out, expected++);
  EXPECT_EQ(expected, next);
  EXPECT_EQ(ring.size(), 0u);
}

// One thread pushes numbered records, another pops them: every record arrives, whole, in
// order, with nothing duplicated.
TEST(SpscRing, PassesEveryItemBetweenTwoThreadsInOrder) {
  struct Record {
    std::int64_t n;
    std::int64_t check;  // written together with n; a torn copy would not match
  };
  constexpr std::int64_t kCount = 300000;
  SpscRing<Record, 64> ring;
  std::thread producer([&] {
    for (std::int64_t n = 0; n < kCount; ++n) {
      while (!ring.push({n, ~n}))
        std::this_thread::yield();
    }
  });
  std::int64_t expected = 0;
  bool intact = true;
  while (expected < kCount) {
    Record r{};
    if (!ring.pop(r)) {
      std::this_thread::yield();
      continue;
    }
    intact = intact && r.n == expected && r.check == ~expected;
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(intact);
  Record extra{};
  EXPECT_FALSE(ring.pop(extra));
}

}  // namespace
}  // namespace pellora
