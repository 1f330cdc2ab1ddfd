/*
 * Checks how version texts are parsed and ordered. The compare helper parses two texts and returns
 * the sign-like result of compareVersions, which the ordering and build metadata tests rely on;
 * the refusal test calls the parser alone.
 */
#include "online/update/semantic_version.h"

#include <gtest/gtest.h>

namespace pellora::online {
namespace {

int compare(const char* a, const char* b) {
  const auto va = parseSemanticVersion(a);
  const auto vb = parseSemanticVersion(b);
  EXPECT_TRUE(va && vb) << a << " " << b;
  // 99 stands in for a result when a text does not parse; the expectation above has already failed
  // the test by then.
  return va && vb ? compareVersions(*va, *vb) : 99;
}

TEST(SemanticVersion, PrecedenceFollowsTheRules) {
  // Each version is lower than the next one.
  const char* const ascending[] = {
      "0.3.1",         "0.3.2-alpha",
      "0.3.2-alpha.1", "0.3.2-alpha.beta",
      "0.3.2-beta",    "0.3.2-beta.2",
      "0.3.2-beta.11", "0.3.2-rc.1",
      "0.3.2",         "0.3.3-rc.1",
      "0.3.3",         "0.3.10",
      "0.10.0",        "1.0.0-0",
      "1.0.0-0.a",     "1.0.0-1",
      "1.0.0-A",       "1.0.0-a",
      "1.0.0",         "2.0.0",
      "10.0.0",        "99999999999999999999.0.0",
  };
  // Neighbours show the rules: beta.2 comes before beta.11 since numbers compare by value, and
  // alpha.1 before alpha.beta since a number ranks below a word. The 20-digit major version
  // exceeds 64 bits.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_LT(compare(ascending[i], ascending[i + 1]), 0)
        << ascending[i] << " < " << ascending[i + 1];
    // The swapped order must give the opposite sign.
    EXPECT_GT(compare(ascending[i + 1], ascending[i]), 0)
        << ascending[i + 1] << " > " << ascending[i];
  }
}

TEST(SemanticVersion, BuildMetadataIsIgnored) {
  EXPECT_EQ(compare("0.3.2+win.7", "0.3.2"), 0);
  EXPECT_EQ(compare("1.0.0-rc.1+a", "1.0.0-rc.1+b"), 0);
  EXPECT_EQ(compare("0.3.2", "0.3.2"), 0);
  const auto v = parseSemanticVersion("1.2.3-rc.1+build-5.x");
  ASSERT_TRUE(v);
  // Number parts are kept as text, so their length has no limit set by an integer type.
  EXPECT_EQ(v->major, "1");
  EXPECT_EQ(v->preRelease, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(v->build, "build-5.x");
}

TEST(SemanticVersion, RefusesWhatIsNotOne) {
  // Among these are leading zeros ("00.3.2", "-01"), empty identifiers ("rc..1"), a character that
  // is not allowed ("_"), surrounding spaces and a second "+".
  for (const char* bad : {"", "0.3", "0.3.2.1", "v0.3.2", "00.3.2", "0.03.2", "0.3.2-", "0.3.2+",
                          "0.3.2-rc..1", "0.3.2-01", "0.3.2-rc_1", " 0.3.2", "0.3.2 ", "0.3.x",
                          "-1.0.0", "1.0.0-rc+a+b", "1.0.0+a..b"}) {
    EXPECT_FALSE(parseSemanticVersion(bad)) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace pellora::online
