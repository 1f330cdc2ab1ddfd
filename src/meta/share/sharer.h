// Sharing a result and opening the maker's other games: the "share" and "game" actions of the
// results cards. The message goes on the clipboard and into the messaging service's share
// address, opened in the system browser; without a browser the message stays on the
// clipboard. A game's page that the browser cannot open is put on the clipboard instead, and
// a toast says so.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pellora::meta {

inline constexpr std::string_view kShareCopiedToast =
    "Link copied too, so you can paste it anywhere.";
inline constexpr std::string_view kNoBrowserToast =
    "Could not open the browser, so the address is copied. Paste it there.";

// The base addresses sharing uses; each a setting of the program.
struct ShareAddresses {
  std::string service;    // the game's web service: the game's page is "{service}/{game}/"
  std::string site;       // the maker's site: game pages "{site}/games/{id}/"
  std::string messaging;  // the messaging service's share address, before its `text`
};

// What sharing needs of the platform and the hub. Each may be left empty (does nothing, or
// fails for `copy` and `open`).
struct ShareHooks {
  std::function<bool(std::string_view text)> copy;     // the system clipboard
  std::function<bool(std::string_view address)> open;  // the system browser
  std::function<void(std::string text)> toast;
};

class Sharer {
 public:
  Sharer(std::string game, ShareAddresses addresses, ShareHooks hooks);

  // The message (the text, a space and the game's page) on the clipboard, the messaging
  // share address with it opened, then the toast "Link copied too, ..." (also when the
  // browser cannot be opened: the message is still on the clipboard).
  void share(std::string_view text);
  // The maker's page of the game `id` in the browser; without one, on the clipboard.
  void openGame(std::string_view id);

  [[nodiscard]] std::string message(std::string_view text) const;

 private:
  // False when the browser could not be opened (the address is then copied and said so).
  bool openAddress(const std::string& address);
  bool copy(std::string_view text) const;
  void toast(std::string_view text) const;

  std::string game_;
  ShareAddresses addresses_;
  ShareHooks hooks_;
};

}  // namespace pellora::meta
