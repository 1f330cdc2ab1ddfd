/*
 * Checks the form of random hex text and that neither draws nor byte positions stay the same from
 * one call to the next.
 */
#include "platform/crypto/crypto_random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace pellora {
namespace {

TEST(CryptoRandomTest, HexHasTwoLowerCaseDigitsPerByte) {
  for (std::size_t count : {0u, 1u, 16u, 33u}) {
    const std::string hex = cryptoRandomHex(count).value_or("<none>");
    EXPECT_EQ(hex.size(), 2 * count);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
  }
}

TEST(CryptoRandomTest, DrawsDoNotRepeatAndFillEveryByte) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i)
    seen.insert(cryptoRandomHex(16).value_or("<none>"));
  EXPECT_EQ(seen.size(), 64u);

  // Over many draws every position of the buffer takes more than one value: none is skipped.
  std::array<std::set<std::byte>, 32> values;
  for (int i = 0; i < 64; ++i) {
    std::array<std::byte, 32> bytes{};
    ASSERT_TRUE(cryptoRandomBytes(bytes));
    for (std::size_t j = 0; j < bytes.size(); ++j)
      values[j].insert(bytes[j]);
  }
  for (const auto& v : values)
    EXPECT_GT(v.size(), 1u);
}

}  // namespace
}  // namespace pellora
