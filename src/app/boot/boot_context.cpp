/*
 * Points the token pictures of a look at that look's own folder before the picture cache is asked.
 */
#include "app/boot/boot_context.h"

#include "config/game_config.h"

namespace pellora::app {

std::string lookArtPath(std::string_view lookId, std::string_view path) {
  constexpr std::string_view kToken = "./art/t";
  if (path.starts_with(kToken)) {
    // The prefix's closing "t" is put back: with look "a", "./art/t3.webp" becomes
    // "art/a/t3.webp".
    return "art/" + std::string(lookId) + "/t" + std::string(path.substr(kToken.size()));
  }
  return std::string(path);
}

const gfx::Picture& BootContext::art(std::string_view path) {
  return pictures.get(lookArtPath(look.id, path));
}

}  // namespace pellora::app
