#include "app/services/app_context.h"

#include <cstdlib>

#include "app/services/built_settings.h"
#include "config/product.h"

namespace pellora::app {

std::string environmentSetting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::string(value) : std::string(fallback);
}

BuildSettings builtSettings() {
  return {built::kRelease, built::kServiceUrl, built::kUpdateKey, built::kCaFile};
}

AppContext makeAppContext(SettingReader setting, const BuildSettings& build) {
  // Where the game connects, whom it trusts and which releases it installs are the build's
  // alone in a release: a variable set on a player's machine could otherwise send the game to
  // another service that serves its own releases.
  const auto fixed = [&](const char* name, const std::string& value) {
    return build.release ? value : setting(name, value.c_str());
  };
  AppContext context;
  context.productName = std::string(product::kProductName);
  context.version = std::string(product::kVersion);
  context.description = std::string(product::kDescription);
  context.authors = "brenvo";
  context.identifier = "com.brenvo.pellora";
  context.serviceOrigin = fixed("PELLORA_SERVICE_URL", build.serviceUrl);
  context.siteOrigin = setting("PELLORA_SITE_URL", "https://brenvo.com");
  context.shareAddress = setting("PELLORA_SHARE_URL", "https://wa.me/");
  context.caFile = fixed("PELLORA_CA_FILE", build.caFile);
  context.updates.endpoint = context.serviceOrigin + "/updates/" + std::string(product::kGameId) +
                             "/" + std::string(product::kPlatformTag) + ".json";
  context.updates.publicKey = fixed("PELLORA_UPDATE_KEY", build.updateKey);
  return context;
}

}  // namespace pellora::app
