// AppContext: the program's fixed description, built once at start: names and version, the
// window configuration, the update service's configuration and the origins the game may
// reach. Addresses are settings: built-in defaults, overridden by PELLORA_* variables; the web
// service, the update key and the CA file are fixed by the build (BuildSettings), and in a
// release build nothing overrides them.
#pragma once

#include <cstdint>
#include <string>

namespace pellora::app {

struct WindowConfig {
  std::string label = "main";
  std::string title = "pellora";
  int width = 1100;  // inner size, logical pixels
  int height = 800;
  int minWidth = 360;
  int minHeight = 520;
  bool centred = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool decorations = true;
  bool visible = true;
  bool focused = true;
  std::uint32_t background = 0x131824;  // opaque, the page's own colour
};

struct UpdateServiceConfig {
  std::string endpoint;   // the release manifest
  std::string publicKey;  // minisign public key releases are verified against
  std::string installMode = "passive";
};

struct AppContext {
  std::string productName;
  std::string version;
  std::string description;
  std::string authors;
  std::string identifier;
  std::string serviceOrigin;  // the game's web service, HTTPS
  std::string siteOrigin;     // the maker's site, HTTPS
  std::string shareAddress;   // a messaging service's share address; the text is its `text`
  std::string caFile;         // one more trusted certificate authority (PEM); empty: none
  UpdateServiceConfig updates;
  WindowConfig window;
};

// Reads a setting: the environment variable `name` when set and not empty, else `fallback`.
using SettingReader = std::string (*)(const char* name, const char* fallback);
[[nodiscard]] std::string environmentSetting(const char* name, const char* fallback);

// The settings the build fixes (CMake: PELLORA_RELEASE, PELLORA_SERVICE_URL,
// PELLORA_UPDATE_KEY, PELLORA_CA_FILE).
struct BuildSettings {
  bool release = false;    // the three below are final: no setting replaces them
  std::string serviceUrl;  // the game's web service
  std::string updateKey;   // base64 of the maker's minisign public-key file
  std::string caFile;      // one more trusted authority; empty: none
};

// This program's build settings.
[[nodiscard]] BuildSettings builtSettings();

// The context of this program, its settings read through `setting` over the build's.
[[nodiscard]] AppContext makeAppContext(SettingReader setting = environmentSetting,
                                        const BuildSettings& build = builtSettings());

}  // namespace pellora::app
