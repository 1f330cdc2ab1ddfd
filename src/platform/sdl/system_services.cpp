#include "platform/sdl/system_services.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/address_policy.h"

namespace pellora {

bool writeClipboard(std::string_view text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const std::string copy(text);
  return SDL_SetClipboardText(copy.c_str()) == 0;
}

bool openAddress(std::string_view address) {
  if (!addressAllowed(address)) return false;
  const std::string copy(address);
  return SDL_OpenURL(copy.c_str()) == 0;
}

std::optional<std::filesystem::path> dataFolder() {
  if (const char* custom = std::getenv("PELLORA_DATA_DIR"); custom != nullptr && *custom != 0) {
    return std::filesystem::path(custom);
  }
  std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("brenvo", "pellora"), &SDL_free);
  if (!pref) return std::nullopt;
  return std::filesystem::path(pref.get());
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
