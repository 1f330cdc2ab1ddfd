/*
 * Carries out the player's key commands by combining the key store, the sync client and the hub's
 * hooks. Getting a key and taking one over both go through a sync whose callback reports back,
 * while copying stays on the device. The callbacks hold copies of the hooks they use, so they do
 * not depend on this object.
 */
#include "online/key_actions.h"

namespace pellora::online {

KeyActions::KeyActions(PlayerKeys& keys, SyncClient& sync, KeyActionHooks hooks)
    : keys_(keys), sync_(sync), hooks_(std::move(hooks)) {}

void KeyActions::makeKey() {
  // Comes before the sync, which is refused without a join while the key is off.
  keys_.setKeyOn();
  auto reopen = hooks_.openShop;
  sync_.sync({}, [reopen](SyncOutcome) {
    if (reopen) reopen();
  });
  if (hooks_.openShop) hooks_.openShop();
}

void KeyActions::selectKey() {
  if (hooks_.selectKeyText && hooks_.selectKeyText() && hooks_.toast) hooks_.toast(kKeySelected);
}

void KeyActions::copyKey() {
  const std::string display = keys_.formatKey();
  if (!hooks_.writeClipboard || !hooks_.writeClipboard(display)) return selectKey();
  if (hooks_.toast) hooks_.toast(kKeyCopied);
}

void KeyActions::useKey() {
  const std::optional<std::string> typed =
      hooks_.keyFieldText ? hooks_.keyFieldText() : std::nullopt;
  if (!typed) return;
  auto toast = [this](std::string_view text) {
    if (hooks_.toast) hooks_.toast(text);
  };
  const std::optional<std::string> key = parseKey(*typed);
  if (!key) return toast(kNotAKey);
  if (keys_.isKeyOn() && *key == keys_.getPlayerKey()) return toast(kAlreadyThisKey);
  toast(kCheckingKey);
  KeyActionHooks hooks = hooks_;
  // The old key stays in place until the sync client gets a good answer and adopts the typed one.
  sync_.sync({.join = *key, .keepalive = false}, [hooks](SyncOutcome outcome) {
    const auto say = [&hooks](std::string_view text) {
      if (hooks.toast) hooks.toast(text);
    };
    switch (outcome) {
      case SyncOutcome::unknown:
        return say(kKeyNotFound);
      case SyncOutcome::offline:
        return say(kNoConnection);
      case SyncOutcome::ok:
        say(kWelcomeBack);
        if (hooks.showKeyTab) hooks.showKeyTab();
        if (hooks.openShop) hooks.openShop();
        return;
    }
  });
}

}  // namespace pellora::online
