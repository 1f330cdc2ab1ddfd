// Minisign texts as a manifest or a setting hands them over: the input is read both as a
// signature and as a public key. Reading never crashes, a reading has a value or an error,
// and a signature that reads is checked against a key without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/update/minisign.h"

namespace {

// A public key of minisign's form (its bytes are no real key).
constexpr std::string_view kKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgN0ZCNjY5MDc5OTY2RTI5QgpSV1NiNG1hWkIy"
    "bTJmeEJ5L3Y5Z0VaU2J1eUFBNW9SU25CN1dobWhjai9JY2toZjdvblZLVHRQNAo=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellora::online;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Parsed<MinisignSignature> signature = parseMinisignSignature(text);
  const Parsed<MinisignKey> key = parseMinisignKey(text);
  if (signature.value.has_value() == !signature.error.empty()) std::abort();
  if (key.value.has_value() == !key.error.empty()) std::abort();
  if (signature.value) {
    const Parsed<MinisignKey> fixed = parseMinisignKey(kKey);
    if (!fixed.value) std::abort();
    // Random bytes never make a signature that holds.
    if (verifyMinisign(text, *signature.value, *fixed.value, "0.3.3").ok()) std::abort();
    (void)signedVersion(signature.value->trustedComment);
  }
  return 0;
}
