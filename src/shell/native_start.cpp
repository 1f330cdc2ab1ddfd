#include "shell/native_start.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/boot/boot.h"
#include "app/parts/game_parts.h"
#include "app/services/app_context.h"
#include "app/services/shell_services.h"
#include "app/splash/splash_layer.h"
#include "app/updates/release_update_service.h"
#include "app/window/window_loop.h"
#include "gfx/picture.h"
#include "gfx/text.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/instance/instance_lock.h"
#include "platform/net/curl_http_client.h"
#include "platform/sdl/system_services.h"
#include "platform/store/sqlite_store.h"
#include "platform/time/clock.h"

namespace pellora::app {

namespace {

// Opens addresses in the system's browser (http, https, mailto and tel only).
class SystemAddressOpener final : public AddressOpener {
 public:
  void init(const AppContext&) override {}
  bool openAddress(std::string_view address) override { return pellora::openAddress(address); }
};

std::unique_ptr<KeyValueStore> openStore(const std::optional<std::filesystem::path>& folder) {
  if (folder) return openStoreIn(*folder);
  return std::make_unique<MemoryStore>();  // no folder at all: this run only
}

// The lock of the data folder; a folder that cannot be made or locked leaves the game
// running unguarded rather than not at all.
InstanceLock lockDataFolder(const std::optional<std::filesystem::path>& folder) {
  if (!folder) return {};
  std::error_code ignored;
  std::filesystem::create_directories(*folder, ignored);
  return InstanceLock::take(*folder);
}

// Updates are kept in the data folder; without one there is nowhere to put them.
std::unique_ptr<UpdateService> updateService(const std::optional<std::filesystem::path>& folder) {
  if (!folder) return std::make_unique<NoUpdates>();
  return std::make_unique<ReleaseUpdateService>(
      ReleaseUpdateServiceOptions{.folder = updateFolder(*folder),
                                  .caFile = environmentSetting("PELLORA_CA_FILE", ""),
                                  .wake = wakeEventLoop,
                                  .endProgram = requestQuit,
                                  .start = {}});
}

SplashPictures loadDoubles(const AssetStore& assets) {
  return loadSplashPictures(assets, SplashSizes::Doubles);
}

// Says why the program cannot start, on standard error; the status to leave with.
int cannotStart(const std::string& why) {
  std::fprintf(stderr, "%.*s%s\n", static_cast<int>(kFatalPrefix.size()), kFatalPrefix.data(),
               why.c_str());
  return 1;
}

bool settingOn(const char* name) {
  return environmentSetting(name, "") == "1";
}

}  // namespace

WindowSpec windowSpec(const AppContext& context) {
  const WindowConfig& w = context.window;
  return {w.title, w.width, w.height, w.minWidth, w.minHeight, w.background, w.resizable, {}};
}

std::optional<IconImage> programIcon(const AssetStore& assets) {
  static constexpr std::array<int, 7> kSizes = {64, 48, 128, 32, 256, 24, 16};
  for (int size : kSizes) {
    const auto bytes = assets.read("/icons/pellora-" + std::to_string(size) + ".png");
    if (!bytes) continue;
    const gfx::Picture picture = gfx::Picture::decodePng(*bytes);
    if (picture.empty()) continue;
    IconImage icon{picture.width(), picture.height(), {}};
    icon.pixels.reserve(static_cast<std::size_t>(icon.width) * icon.height);
    for (int y = 0; y < icon.height; ++y) {
      for (int x = 0; x < icon.width; ++x) {
        const gfx::Color c = picture.pixelAt(x, y);
        const auto alpha = static_cast<std::uint32_t>(c.a * 255.0 + 0.5);
        icon.pixels.push_back(alpha << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 |
                              c.b);
      }
    }
    return icon;
  }
  return std::nullopt;
}

int runNative() {
  const SteadyClock clock;  // set-up time counts from here

  // One copy per data folder: a second one would write its older record over the first's.
  const std::optional<std::filesystem::path> folder = dataFolder();
  const InstanceLock lock = lockDataFolder(folder);
  if (lock.state() == InstanceLock::State::taken) {
    std::printf("%.*s\n", static_cast<int>(kAlreadyRunning.size()), kAlreadyRunning.data());
    return 0;
  }

  // Nothing runs beside the window system while it opens the window: on a machine with few
  // cores that only slows it (measured: the video start took 9 ms longer with the splash's
  // pictures decoded beside it). Once the window is up, the pictures the first frame draws are
  // decoded: the natural sizes, and the doubles beside them on a window with more device
  // pixels than logical ones. The other sizes, the window's icon and the fonts come after the
  // first frame; the text engine has a font map and configuration of its own, handed over
  // whole once made.
  const AssetStore assets = embeddedAssets();

  // The shell's services: the update service, then the address opener.
  ServiceRegistry services;
  services.add(kUpdaterService, updateService(folder));
  services.add(kOpenerService, std::make_unique<SystemAddressOpener>());
  const AppContext context = makeAppContext();
  services.initAll(context);

  SdlWindow::Opened opened = SdlWindow::open(windowSpec(context));
  if (!opened.window) return cannotStart(opened.error);
  SdlWindow& window = *opened.window;
  const WindowViewport viewport(window);
  const bool sharper = window.pixelSize()[0] > viewport.width();
  std::future<SplashPictures> splashDoubles;
  if (sharper) splashDoubles = std::async(std::launch::async, loadDoubles, std::cref(assets));
  SplashPictures splash = loadSplashPictures(assets, SplashSizes::Natural);
  if (sharper) addDoubles(splash, splashDoubles.get());
  {
    // The splash goes up first; the store, the network and the game are made behind it.
    SplashLayer alone(clock, splash);
    presentSplash(window, viewport, alone);
  }
  // Measuring start-up: leave at once, without the clean-up of a normal exit.
  if (settingOn("PELLORA_EXIT_AFTER_FIRST_FRAME")) std::_Exit(0);
  std::future<std::unique_ptr<gfx::TextEngine>> fonts =
      std::async(std::launch::async, [&assets] { return gfx::TextEngine::create(assets); });
  if (!sharper) splashDoubles = std::async(std::launch::async, loadDoubles, std::cref(assets));
  if (const std::optional<IconImage> icon = programIcon(assets)) window.setIcon(*icon);

  // The network client: only the web service's and the maker's site's HTTPS origins, and
  // PELLORA_CA_FILE as one more trusted authority (a local service's own).
  net::CurlClientOptions networkOptions;
  networkOptions.policy = net::ConnectPolicy({context.serviceOrigin, context.siteOrigin});
  networkOptions.caFile = environmentSetting("PELLORA_CA_FILE", "");
  networkOptions.wake = wakeEventLoop;
  net::CurlHttpClient network(std::move(networkOptions));

  const std::unique_ptr<KeyValueStore> store = openStore(folder);
  auto* updates = services.get<UpdateService>(kUpdaterService);
  auto* opener = services.get<AddressOpener>(kOpenerService);
  OnlineEnv online;
  online.http = &network;
  online.serviceBase = serviceBase(context.serviceOrigin);
  online.automation = settingOn("PELLORA_AUTOMATION");
  PartsEnv parts{*updates, *opener, openSdlAudioOutput};
  parts.clipboard = [](std::string_view text) { return writeClipboard(text); };
  parts.addresses = {context.serviceOrigin, context.siteOrigin, context.shareAddress};
  parts.online = std::move(online);
  // The doubles for a window moved to a finer screen, decoded while the rest was made.
  if (!sharper) addDoubles(splash, splashDoubles.get());
  const std::unique_ptr<gfx::TextEngine> text = fonts.get();
  Boot boot({*store, clock, assets, *text, viewport, &network, splash},
            gameParts(std::move(parts)));
  const int status =
      runWindowLoop(window, boot, clock, {.deliver = [updates] { updates->deliver(); }});
  // A sync sent as the window hid, or the day's ping, still gets its moment to go out.
  network.finishKeepAlive(net::kKeepAliveWaitMs);
  return status;
}

}  // namespace pellora::app
