#include "platform/sdl/system_services.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/files/data_folder.h"
#include "platform/files/utf8_path.h"
#include "platform/launch/system_shell.h"
#include "platform/sdl/address_policy.h"

namespace pellora {

bool writeClipboard(std::string_view text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const std::string copy(text);
  return SDL_SetClipboardText(copy.c_str()) == 0;
}

bool openAddress(std::string_view address) {
  if (!addressAllowed(address)) return false;
#if defined(_WIN32)
  // The system shell itself, so the address reaches it in UTF-16 and a failure shows no dialog.
  return shellOpen(address).empty();
#else
  const std::string copy(address);
  return SDL_OpenURL(copy.c_str()) == 0;
#endif
}

std::optional<std::filesystem::path> dataFolder() {
  if (auto own = ownDataFolder()) return own;
  const std::string maker(kDataMaker), product(kDataProduct);
  std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath(maker.c_str(), product.c_str()),
                                                  &SDL_free);
  if (!pref) return std::nullopt;
  return pathFromUtf8(pref.get());  // SDL names it in UTF-8
}

void wakeEventLoop() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;  // the loop takes no user events: it only wakes up
  SDL_PushEvent(&event);
}

void requestQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace pellora
