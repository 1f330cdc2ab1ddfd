// The three actions of the shop's "My key" tab: get a key, copy it, and use a key typed in
// from another device. The texts are the player's; the hub shows them as toasts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "online/player_key.h"
#include "online/sync_client.h"

namespace pellora::online {

inline constexpr std::string_view kKeyCopied = "Key copied. Keep it somewhere safe.";
inline constexpr std::string_view kKeySelected = "Key selected: copy it with your device.";
inline constexpr std::string_view kNotAKey =
    "That does not look like a brenvo key. It starts with BRV-.";
inline constexpr std::string_view kAlreadyThisKey = "That is already this device's key.";
inline constexpr std::string_view kCheckingKey = "Checking your key…";
inline constexpr std::string_view kKeyNotFound = "That key was not found. Check it and try again.";
inline constexpr std::string_view kNoConnection = "No connection right now. Try again in a moment.";
inline constexpr std::string_view kWelcomeBack =
    "Welcome back! Your things from that key are here.";

// What the key actions need of the hub and the platform.
struct KeyActionHooks {
  std::function<void(std::string_view)> toast;
  // Opens (or builds again) the shop panel.
  std::function<void()> openShop;
  // Makes the "My key" tab the shop's current tab.
  std::function<void()> showKeyTab;
  // Writes to the system clipboard; false when that failed. Left empty: no clipboard.
  std::function<bool(std::string_view)> writeClipboard;
  // Selects the key text on screen as a whole; false when it is not on screen.
  std::function<bool()> selectKeyText;
  // The text of the key field; none when the field is not on screen.
  std::function<std::optional<std::string>()> keyFieldText;
};

class KeyActions {
 public:
  // `keys` and `sync` outlive this.
  KeyActions(PlayerKeys& keys, SyncClient& sync, KeyActionHooks hooks);

  // "makekey": key on, a sync that makes the key known, the shop at once and again once the
  // sync has ended (whatever its outcome), with the new counts.
  void makeKey();
  // "copykey": the key's display form to the clipboard; without one, the key text selected.
  void copyKey();
  // "usekey" (the button, or Enter in the key field): takes over the typed key.
  void useKey();

 private:
  void selectKey();

  PlayerKeys& keys_;
  SyncClient& sync_;
  KeyActionHooks hooks_;
};

}  // namespace pellora::online
