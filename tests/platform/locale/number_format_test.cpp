#include "platform/locale/number_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pellora {
namespace {

#if defined(_WIN32)
TEST(SystemThousandsSeparator, IsTheUsersSettingInUtf8) {
  const auto separator = systemThousandsSeparator();
  ASSERT_TRUE(separator.has_value()) << "Windows always has a regional setting";
  EXPECT_FALSE(separator->empty());
  EXPECT_LE(separator->size(), 12u);
  for (char c : *separator)
    EXPECT_FALSE(c >= '0' && c <= '9') << "a digit as separator";
}

// Run with PELLORA_EXPECT_SEPARATOR set (and the user's locale set to match): "nbsp" stands
// for the no-break space some locales group with.
TEST(SystemThousandsSeparator, MatchesTheLocaleTheTestWasStartedIn) {
  const char* expected = std::getenv("PELLORA_EXPECT_SEPARATOR");
  if (expected == nullptr) GTEST_SKIP() << "no locale named for this run";
  const std::string want = std::string(expected) == "nbsp" ? "\u00a0" : expected;
  EXPECT_EQ(systemThousandsSeparator(), want);
}
#else
TEST(SystemThousandsSeparator, IsLeftToTheEnvironmentsLocaleHere) {
  EXPECT_EQ(systemThousandsSeparator(), std::nullopt);
}
#endif

}  // namespace
}  // namespace pellora
