/*
 * Checks which addresses may be handed to the system's browser. One parameterised test asks
 * addressAllowed about each listed address and compares the answer with the expected one. The
 * refused ones include other schemes, bare schemes, spaces and control characters.
 */
#include "platform/sdl/address_policy.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace pellora {
namespace {

using testing_support::caseName;

struct AddressCase {
  std::string address;
  bool allowed;
};

class AddressPolicyTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressPolicyTest, OnlyWebMailAndPhoneAddressesReachTheBrowser) {
  EXPECT_EQ(addressAllowed(GetParam().address), GetParam().allowed) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressPolicyTest,
    ::testing::Values(
        AddressCase{"https://brenvo.example/games/pellora/", true},
        AddressCase{"http://localhost:8080/x?y=1#z", true},
        AddressCase{"HTTPS://EXAMPLE.COM", true}, AddressCase{"mailto:hello@example.com", true},
        AddressCase{"tel:+4912345", true},
        AddressCase{"https://", false},  // nothing after the scheme
        AddressCase{"tel:", false}, AddressCase{"file:///etc/passwd", false},
        AddressCase{"javascript:alert(1)", false}, AddressCase{"ftp://example.com", false},
        AddressCase{"http:example.com", false},  // http needs its "//"
        AddressCase{"/usr/bin/xterm", false}, AddressCase{"--help", false}, AddressCase{"", false},
        AddressCase{" https://example.com", false}, AddressCase{"https://example.com/a b", false},
        AddressCase{"https://example.com/\n--evil", false},
        AddressCase{std::string("https://e.com/\0x", 16), false}),
    [](const auto& info) {
      // GoogleTest needs a unique name for each case, without punctuation.
      return (info.param.allowed ? "allows_" : "refuses_") + caseName(info.param.address);
    });

}  // namespace
}  // namespace pellora
