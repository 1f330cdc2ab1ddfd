/*
 * Runs literal keys through isStoredPlayerKey, which must accept bk_ with 20 characters from a
 * reduced alphabet and bp_ with 24 lower-case letters or digits.
 */
#include "wire/player_key_form.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(PlayerKeyForm, AcceptsOnlyTheTwoStoredForms) {
  struct Case {
    const char* key;
    bool stored;
  };
  // Near misses keep the right length where a character is at fault: the dashed bp_ key still has
  // 24, so only the dash can refuse it.
  const Case cases[] = {
      {"bk_0123456789abcdefghjk", true},       {"bk_mnpqrstvwxyz01234567", true},
      {"bp_abcdefghijklmnopqrstuvwx", true},   {"bp_0123456789iloua012345678", true},
      {"bk_0123456789abcdefghj", false},      // 19 characters
      {"bk_0123456789abcdefghjkm", false},    // 21 characters
      {"bk_0123456789abcdefghji", false},     // i is not in the key alphabet
      {"bk_0123456789abcdefghjO", false},     // upper case
      {"bp_abcdefghijklmnopqrstuvw", false},  // 23 characters
      {"bp_abcdefghijklmnopqrstuvwxy", false}, {"bp_abcdefghijklmnopqrstuv-x", false},
      {"BK_0123456789abcdefghjk", false},      {"0123456789abcdefghjk", false},
      {"BRV-01234-56789-ABCDE-FGHJK", false},  {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isStoredPlayerKey(c.key), c.stored) << c.key;
}

}  // namespace
}  // namespace pellora
