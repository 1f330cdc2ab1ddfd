/*
 * Makes, checks, stores and converts the key that stands for the player, and does the same for a
 * device identifier. Typed text passes through parseKey to reach a stored form, and formatKey goes
 * the other way for display. Reads that decide whether something new is made go through stored(),
 * which remembers a failure in readFailed_. After one failed read, neither a key nor a device
 * identifier is generated by that object again.
 */
#include "online/player_key.h"

#include <algorithm>
#include <vector>

#include "platform/crypto/crypto_random.h"
#include "platform/store/key_value_store.h"
#include "wire/player_key_form.h"

namespace pellora::online {

namespace {

constexpr std::string_view kDisplayPrefix = "BRV-";
constexpr std::size_t kGeneratedLength = 20;
constexpr std::size_t kOlderLength = 24;
constexpr std::size_t kDeviceLength = 12;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLowerLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool inKeyAlphabet(char c) {
  return kKeyAlphabet.find(c) != std::string_view::npos;
}

// The look-alike letters the key alphabet leaves out, read as what they resemble.
char readAlike(char c) {
  switch (c) {
    case 'o':
      return '0';
    case 'i':
    case 'l':
      return '1';
    case 'u':
      return 'v';
    default:
      return c;
  }
}

}  // namespace

std::string formatKey(std::string_view key) {
  // Drops the three-character prefix, \"bk_\" or \"bp_\"; the min keeps substr from throwing on a
  // shorter key.
  const std::string_view body = key.substr(std::min<std::size_t>(3, key.size()));
  // Both lengths come out as four groups: 20 characters as 4 x 5 and 24 as 4 x 6.
  const std::size_t group = body.size() == kGeneratedLength ? 5 : 6;
  std::string out(kDisplayPrefix);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i > 0 && i % group == 0) out.push_back('-');
    out.push_back(upper(body[i]));
  }
  return out;
}

std::optional<std::string> parseKey(std::string_view typed) {
  std::string text;
  text.reserve(typed.size());
  for (char c : typed)
    text.push_back(lower(c));
  // "brv" at the start goes, with any blanks before it.
  const std::size_t first = std::find_if_not(text.begin(), text.end(), isBlank) - text.begin();
  // For \"  BRV-AB\" first is 2, so five characters go and \"-ab\" is left; the dash falls in the
  // next step. Text that is all blanks gives first equal to the size, which compare accepts.
  if (text.compare(first, 3, "brv") == 0) text.erase(0, first + 3);
  std::erase_if(text, [](char c) { return isBlank(c) || c == '-' || c == '_' || c == '.'; });

  // The look-alikes are replaced in a copy, because the test for older keys below needs the
  // letters as typed.
  std::string generated = text;
  std::transform(generated.begin(), generated.end(), generated.begin(), readAlike);
  if (generated.size() == kGeneratedLength &&
      std::all_of(generated.begin(), generated.end(), inKeyAlphabet)) {
    return "bk_" + generated;
  }
  // Older keys were written with every letter, so their letters are taken as typed: reading
  // an o as 0 here would turn the player's key into someone else's.
  if (text.size() == kOlderLength && std::all_of(text.begin(), text.end(), isLowerLetterOrDigit)) {
    return "bp_" + text;
  }
  return std::nullopt;
}

PlayerKeys::PlayerKeys(KeyValueStore& store, RandomBytes random)
    : store_(store), random_(random ? std::move(random) : RandomBytes([](std::span<std::byte> out) {
        return cryptoRandomBytes(out);
      })) {}

std::optional<std::string> PlayerKeys::randomText(std::size_t length) {
  std::vector<std::byte> bytes(length);
  if (!random_(bytes)) return std::nullopt;
  std::string out;
  out.reserve(length);
  // 256 is a multiple of 32: every character of the alphabet is equally likely.
  for (std::byte b : bytes)
    out.push_back(kKeyAlphabet[std::to_integer<unsigned>(b) % 32]);
  return out;
}

std::optional<std::string> PlayerKeys::stored(std::string_view key) {
  StoreRead found = store_.read(key);
  // The flag is never cleared, and the key and the device identifier share it: a failed read of
  // one also stops a new one being made for the other.
  readFailed_ = readFailed_ || found.failed;
  return std::move(found.value);
}

std::string PlayerKeys::getPlayerKey() {
  // Stored text that does not have the form of a key counts as absent and is replaced below.
  if (const auto key = stored(kPlayerStoreKey); key && isStoredPlayerKey(*key)) return *key;
  // A new key written over a key that could not be read would lose every synced thing.
  if (readFailed_) return {};
  const std::optional<std::string> text = randomText(kGeneratedLength);
  if (!text) return {};
  std::string key = "bk_" + *text;
  // A key that was not stored is not handed out, since the next call would make a different one.
  if (!store_.set(kPlayerStoreKey, key)) return {};
  return key;
}

std::string PlayerKeys::formatKey() {
  return online::formatKey(getPlayerKey());
}

bool PlayerKeys::isKeyOn() {
  return store_.get(kKeyOnStoreKey) == "1";
}

void PlayerKeys::setKeyOn() {
  static_cast<void>(store_.set(kKeyOnStoreKey, "1"));
}

void PlayerKeys::adoptKey(std::string_view key) {
  // Checked before the write, so a malformed text can neither replace the key nor turn it on.
  if (!isStoredPlayerKey(key)) return;
  static_cast<void>(store_.set(kPlayerStoreKey, key));
  setKeyOn();
}

std::string PlayerKeys::getDeviceId() {
  if (const auto device = stored(kDeviceStoreKey);
      device && device->size() == kDeviceLength &&
      std::all_of(device->begin(), device->end(), isLowerLetterOrDigit)) {
    return *device;
  }
  if (readFailed_) return {};
  std::optional<std::string> device = randomText(kDeviceLength);
  if (!device || !store_.set(kDeviceStoreKey, *device)) return {};
  return *std::move(device);
}

}  // namespace pellora::online
