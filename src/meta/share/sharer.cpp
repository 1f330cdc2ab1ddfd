#include "meta/share/sharer.h"

#include "meta/share/maker_games.h"

namespace pellora::meta {

Sharer::Sharer(std::string game, ShareAddresses addresses, ShareHooks hooks)
    : game_(std::move(game)), addresses_(std::move(addresses)), hooks_(std::move(hooks)) {}

std::string Sharer::message(std::string_view text) const {
  return std::string(text) + " " + gamePageAddress(addresses_.service, game_);
}

void Sharer::share(std::string_view text) {
  const std::string said = message(text);
  static_cast<void>(copy(said));  // a clipboard that fails changes nothing else
  // Without a browser the message stays on the clipboard, ready to paste: the toast says so.
  if (hooks_.open)
    static_cast<void>(hooks_.open(messagingShareAddress(addresses_.messaging, said)));
  toast(kShareCopiedToast);
}

void Sharer::openGame(std::string_view id) {
  static_cast<void>(openAddress(makerGamePageAddress(addresses_.site, id)));
}

bool Sharer::openAddress(const std::string& address) {
  if (hooks_.open && hooks_.open(address)) return true;
  // No web view to show it in: the player gets the address to paste instead.
  static_cast<void>(copy(address));
  toast(kNoBrowserToast);
  return false;
}

bool Sharer::copy(std::string_view text) const {
  return hooks_.copy && hooks_.copy(text);
}

void Sharer::toast(std::string_view text) const {
  if (hooks_.toast) hooks_.toast(std::string(text));
}

}  // namespace pellora::meta
