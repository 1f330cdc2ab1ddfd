#include "app/services/app_context.h"

#include <cstdlib>

#include "config/product.h"

namespace pellora::app {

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
  context.updates.endpoint = context.serviceOrigin + "/updates/" + std::string(product::kGameId) +
                             "/" + std::string(product::kPlatformTag) + ".json";
  context.updates.publicKey = setting("PELLORA_UPDATE_KEY", "");
  return context;
}

}  // namespace pellora::app
