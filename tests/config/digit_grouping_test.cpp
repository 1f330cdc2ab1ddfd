/*
 * Checks the text groupDigits makes from a long long and the separator chosen from the locale in
 * the environment. The grouping cases run through one table, while the locale cases change LC_ALL
 * through a scoped object, so each name is in force for a single pass of the loop.
 */
#include "config/digit_grouping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace pellora {
namespace {

TEST(DigitGrouping, GroupsOfThreeFromTheRight) {
  struct Case {
    long long value;
    std::string separator;
    std::string text;
  };
  // The smallest long long has no positive counterpart, so negating the last value in its own type
  // would overflow.
  const Case cases[] = {
      {0, ",", "0"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {1200, ",", "1,200"},
      {12345, ".", "12.345"},
      {1234567, ",", "1,234,567"},
      {1200, "\u202f", "1\u202f200"},  // a separator of more than one byte
      {-1200, ",", "-1,200"},
      {std::numeric_limits<long long>::min(), ",", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(groupDigits(c.value, c.separator), c.text);
  }
}

// Sets LC_ALL for the life of the object.
class ScopedLocaleEnv {
 public:
  explicit ScopedLocaleEnv(const char* value) {
    // The text is copied because the pointer from getenv may not survive the change made by set.
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    set(value);
  }
  ~ScopedLocaleEnv() { set(old_ ? old_->c_str() : nullptr); }

 private:
  static void set(const char* value) {
#if defined(_WIN32)
    _putenv_s("LC_ALL", value ? value : "");  // empty removes it
#else
    if (value)
      ::setenv("LC_ALL", value, 1);
    else
      ::unsetenv("LC_ALL");
#endif
  }
  std::optional<std::string> old_;
};

TEST(DigitGrouping, FallsBackToACommaWhenTheLocaleCannotTell) {
  for (const char* name : {"C", "POSIX", "no_SUCH.locale"}) {
    SCOPED_TRACE(name);
    ScopedLocaleEnv env(name);
    EXPECT_EQ(localeThousandsSeparator(), ",");
  }
}

}  // namespace
}  // namespace pellora
