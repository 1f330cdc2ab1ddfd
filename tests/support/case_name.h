// Names for the cases of parameterised tests: a case's own words made into a test name, so
// the registered names say what each case is and stay the same from build to build.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, Values(...), NamedBy<&Case::what>{});
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace pellora::testing_support {

// Letters and digits of `words`, each word after the first starting with a capital
// ("a newer copy" → "aNewerCopy"); "case" for text with neither.
inline std::string caseName(std::string_view words) {
  std::string name;
  bool wordStart = false;
  for (const char c : words) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = !name.empty();
      continue;
    }
    name.push_back(wordStart ? static_cast<char>(std::toupper(u)) : c);
    wordStart = false;
  }
  return name.empty() ? "case" : name;
}

// A name generator taking the case's name from one of its text fields.
template <auto Field>
struct NamedBy {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(std::string_view(info.param.*Field));
  }
};

}  // namespace pellora::testing_support
