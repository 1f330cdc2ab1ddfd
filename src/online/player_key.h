// The player key and the device identifier. A player has no account: a random key kept in the
// store identifies their things on the web service, once they have asked for it ("key on").
// The key carries the maker's brand, not the game's, so every game of the maker shares it.
//
// Stored forms: "bk_" + 20 characters of the key alphabet (made here) or "bp_" + 24 lower-case
// letters or digits (older keys). Display form: "BRV-" and the key without its prefix in
// capitals, in groups of five (a 20-character key) or six, joined by "-".
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellora {
class KeyValueStore;
}

namespace pellora::online {

inline constexpr std::string_view kPlayerStoreKey = "brenvo.player";
inline constexpr std::string_view kKeyOnStoreKey = "brenvo.keyon";
inline constexpr std::string_view kDeviceStoreKey = "brenvo.device";

// The display form of a key in stored form; "BRV-" alone for the empty key.
[[nodiscard]] std::string formatKey(std::string_view key);

// The stored form of a key the player typed, forgiving what people do when copying a key by
// hand: any case, "BRV" in front, blanks, dashes, underscores and dots anywhere, and for a
// generated key the letters o, i, l and u read as 0, 1, 1 and v. None when it is not a key.
[[nodiscard]] std::optional<std::string> parseKey(std::string_view typed);

// Fills its span with unpredictable bytes; false when it cannot (then none of them is used).
using RandomBytes = std::function<bool(std::span<std::byte>)>;

class PlayerKeys {
 public:
  // Keys made here take their bytes from `random` (the system's cryptographic source by
  // default). `store` outlives this.
  explicit PlayerKeys(KeyValueStore& store, RandomBytes random = {});

  // The stored key when it has a stored form; otherwise a new generated key, stored and
  // returned. Empty when the new key cannot be made or stored, and when the store cannot be
  // read: then no new key is made for the rest of the run, as the player's real key may
  // still be in the store.
  [[nodiscard]] std::string getPlayerKey();
  // The display form of this installation's key (made when there is none yet).
  [[nodiscard]] std::string formatKey();
  // Whether "brenvo.keyon" holds "1".
  [[nodiscard]] bool isKeyOn();
  // Stores "1" under "brenvo.keyon"; a failed write is ignored.
  void setKeyOn();
  // Makes `key` (a stored form) this installation's key and turns the key on. A text that is
  // not a stored key changes nothing.
  void adoptKey(std::string_view key);
  // The stored device identifier when it is 12 lower-case letters or digits; otherwise a new
  // one, stored and returned. Empty when the new one cannot be made or stored, and (like the
  // key) when the store cannot be read, with no new one made for the rest of the run.
  [[nodiscard]] std::string getDeviceId();

 private:
  // `length` characters of the key alphabet; none when no random bytes can be made.
  [[nodiscard]] std::optional<std::string> randomText(std::size_t length);
  // The stored text under `key`; none when absent or unreadable. A failed read is remembered.
  [[nodiscard]] std::optional<std::string> stored(std::string_view key);

  KeyValueStore& store_;
  RandomBytes random_;
  bool readFailed_ = false;  // a read failed this run: nothing stored may be replaced
};

}  // namespace pellora::online
