#include "app/services/app_context.h"

#include <cstdlib>

#include "config/product.h"

namespace pellora::app {

// The maker's minisign public key (base64 of the public-key file): releases must be signed
// with its secret key, which is kept by the maker and never in this tree.
constexpr const char* kMakerUpdateKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgN0ZCNjY5MDc5OTY2RTI5QgpSV1NiNG1hWkIy"
    "bTJmeEJ5L3Y5Z0VaU2J1eUFBNW9SU25CN1dobWhjai9JY2toZjdvblZLVHRQNAo=";

std::string environmentSetting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::string(value) : std::string(fallback);
}

AppContext makeAppContext(SettingReader setting) {
  AppContext context;
  context.productName = std::string(product::kProductName);
  context.version = std::string(product::kVersion);
  context.description = std::string(product::kDescription);
  context.authors = "brenvo";
  context.identifier = "com.brenvo.pellora";
  context.serviceOrigin = setting("PELLORA_SERVICE_URL", "https://play.brenvo.com");
  context.siteOrigin = setting("PELLORA_SITE_URL", "https://brenvo.com");
  context.shareAddress = setting("PELLORA_SHARE_URL", "https://wa.me/");
  context.updates.endpoint = context.serviceOrigin + "/updates/" + std::string(product::kGameId) +
                             "/" + std::string(product::kPlatformTag) + ".json";
  context.updates.publicKey = setting("PELLORA_UPDATE_KEY", kMakerUpdateKey);
  return context;
}

}  // namespace pellora::app
