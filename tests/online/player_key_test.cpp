#include "online/player_key.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>

#include "platform/store/key_value_store.h"
#include "wire/player_key_form.h"

namespace pellora::online {
namespace {

// A store that reads nothing and refuses every write.
class BrokenStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view) override { return std::nullopt; }
  bool set(std::string_view, std::string_view) override { return false; }
  bool remove(std::string_view) override { return false; }
  bool anyKeyEndsWith(std::string_view) override { return false; }
};

// Bytes 0, 33, 66, ...: each above 31, yet byte i still names character i of the alphabet.
RandomBytes countingBytes() {
  return [](std::span<std::byte> out) {
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<std::byte>(i * 33);
    return true;
  };
}

// A source that can make no bytes (libsodium could not be set up), leaving its span as it was.
bool noBytes(std::span<std::byte>) {
  return false;
}

TEST(FormatKey, GroupsOfFiveForGeneratedKeysAndSixForOlderOnes) {
  EXPECT_EQ(formatKey("bk_0123456789abcdefghjk"), "BRV-01234-56789-ABCDE-FGHJK");
  EXPECT_EQ(formatKey("bk_k7mnpqrstvwxyz012345"), "BRV-K7MNP-QRSTV-WXYZ0-12345");
  EXPECT_EQ(formatKey("bp_abcdefghijklmnopqrstuvwx"), "BRV-ABCDEF-GHIJKL-MNOPQR-STUVWX");
  EXPECT_EQ(formatKey(""), "BRV-");
}

TEST(ParseKey, ReadsKeysAsPeopleTypeThem) {
  const std::string key = "bk_k7mnpqrstvwxyz012345";
  struct Case {
    const char* typed;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"BRV-K7MNP-QRSTV-WXYZ0-12345", key},            // the display form, unchanged
      {"  brv k7mnp qrstv wxyz0 12345", key},          // lower case, blanks for dashes
      {"brv-k7mnp-qrstv-wxyzo-i2345", key},            // o for 0, i for 1
      {"BRV K7MNP QRSTU WXYZO L2345", key},            // u for v, l for 1
      {"\tbrv.k7mnp_qrstv-wxyz0.12345\n", key},        // dots, underscores, tabs
      {"k7mnpqrstvwxyz012345", key},                   // no prefix at all
      {"BRV-K7MNP-QRSTV-WXYZ0-1234", std::nullopt},    // 19 characters
      {"BRV-K7MNP-QRSTV-WXYZ0-123456", std::nullopt},  // 21 characters
      {"bk_k7mnpqrstvwxyz012345", std::nullopt},       // a stored key with its prefix: 22 left
      {"xy brv k7mnpqrstvwxyz012345", std::nullopt},   // "brv" only goes at the start
      {"BRV-K7MNP-QRSTV-WXYZ0-1234!", std::nullopt},
      {"", std::nullopt},
      {"BRV-", std::nullopt},
      // 24 letters and digits are an older key; 23 or 25 are nothing.
      {"BRV-ABCDEF-GH2JK3-MN4PQR-STVWXY", "bp_abcdefgh2jk3mn4pqrstvwxy"},
      {"abcdefgh2jk3mn4pqrstvwx", std::nullopt},
      {"abcdefgh2jk3mn4pqrstvwxyz", std::nullopt},
      // An older key keeps the letters the generated alphabet leaves out.
      {"BRV-ABCDEF-GHIJKL-MNOPQR-STUVWX", "bp_abcdefghijklmnopqrstuvwx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(parseKey(c.typed), c.key);
  }
}

TEST(ParseKey, EveryDisplayFormReadsBackAsItsKey) {
  for (int i = 0; i < 200; ++i) {
    MemoryStore store;
    PlayerKeys fresh(store);
    const std::string key = fresh.getPlayerKey();
    ASSERT_TRUE(isStoredPlayerKey(key)) << key;
    EXPECT_EQ(parseKey(formatKey(key)), key);
  }
  EXPECT_EQ(parseKey(formatKey("bp_0123456789abcdefghijklmn")), "bp_0123456789abcdefghijklmn");
}

TEST(PlayerKeys, AKeyIsMadeOnceFromTheRandomSourceAndKept) {
  MemoryStore store;
  PlayerKeys keys(store, countingBytes());
  const std::string key = keys.getPlayerKey();
  // Byte i is i × 33 (mod 256), so it picks character i of the alphabet.
  EXPECT_EQ(key, "bk_0123456789abcdefghjk");
  EXPECT_EQ(store.get(kPlayerStoreKey), key);
  EXPECT_EQ(keys.formatKey(), "BRV-01234-56789-ABCDE-FGHJK");

  store.set(kPlayerStoreKey, "bp_abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(keys.getPlayerKey(), "bp_abcdefghijklmnopqrstuvwx");  // an older key is kept
}

TEST(PlayerKeys, ADamagedStoredKeyIsReplaced) {
  for (const char* damaged : {"bk_0123", "BK_0123456789abcdefghj", "bk_0123456789abcdefghi",
                              "bp_abcdefghijklmnopqrstuvw", "hello"}) {
    SCOPED_TRACE(damaged);
    MemoryStore store;
    store.set(kPlayerStoreKey, damaged);
    PlayerKeys keys(store);
    const std::string key = keys.getPlayerKey();
    EXPECT_TRUE(isStoredPlayerKey(key));
    EXPECT_TRUE(key.starts_with("bk_"));
    EXPECT_EQ(store.get(kPlayerStoreKey), key);
  }
}

TEST(PlayerKeys, KeysFromTheSystemSourceDiffer) {
  MemoryStore a, b;
  EXPECT_NE(PlayerKeys(a).getPlayerKey(), PlayerKeys(b).getPlayerKey());
}

TEST(PlayerKeys, KeyOnOnlyWithTheStoredOne) {
  MemoryStore store;
  PlayerKeys keys(store);
  EXPECT_FALSE(keys.isKeyOn());
  for (const char* other : {"0", "true", "yes", "", " 1"}) {
    store.set(kKeyOnStoreKey, other);
    EXPECT_FALSE(keys.isKeyOn()) << other;
  }
  keys.setKeyOn();
  EXPECT_TRUE(keys.isKeyOn());
  EXPECT_EQ(store.get(kKeyOnStoreKey), "1");
}

TEST(PlayerKeys, AdoptingAKeyStoresItAndTurnsTheKeyOn) {
  MemoryStore store;
  PlayerKeys keys(store, countingBytes());
  static_cast<void>(keys.getPlayerKey());
  keys.adoptKey("bk_zzzzzzzzzzzzzzzzzzzz");
  EXPECT_EQ(keys.getPlayerKey(), "bk_zzzzzzzzzzzzzzzzzzzz");
  EXPECT_TRUE(keys.isKeyOn());

  MemoryStore other;
  PlayerKeys untouched(other);
  untouched.adoptKey("BRV-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ");  // a display form is not a stored key
  EXPECT_FALSE(other.get(kPlayerStoreKey).has_value());
  EXPECT_FALSE(untouched.isKeyOn());
}

TEST(PlayerKeys, TheDeviceIdentifierIsTwelveCharactersAndKept) {
  MemoryStore store;
  PlayerKeys keys(store, countingBytes());
  EXPECT_EQ(keys.getDeviceId(), "0123456789ab");
  EXPECT_EQ(store.get(kDeviceStoreKey), "0123456789ab");
  store.set(kDeviceStoreKey, "zz00zz00iiuu");  // any lower-case letters and digits
  EXPECT_EQ(keys.getDeviceId(), "zz00zz00iiuu");
  for (const char* bad : {"0123456789a", "0123456789abc", "0123456789AB", "0123456789a-"}) {
    store.set(kDeviceStoreKey, bad);
    EXPECT_EQ(keys.getDeviceId(), "0123456789ab") << bad;
  }
}

// No key at all rather than a predictable one: the buffer's zeros would name a real key.
TEST(PlayerKeys, NoRandomBytesMeansNoNewKeyAndNothingStored) {
  MemoryStore store;
  PlayerKeys keys(store, noBytes);
  EXPECT_EQ(keys.getPlayerKey(), "");
  EXPECT_EQ(keys.getDeviceId(), "");
  EXPECT_EQ(keys.formatKey(), "BRV-");
  EXPECT_FALSE(store.get(kPlayerStoreKey).has_value());
  EXPECT_FALSE(store.get(kDeviceStoreKey).has_value());

  store.set(kPlayerStoreKey, "bk_0123456789abcdefghjk");  // kept keys need no new bytes
  store.set(kDeviceStoreKey, "0123456789ab");
  EXPECT_EQ(keys.getPlayerKey(), "bk_0123456789abcdefghjk");
  EXPECT_EQ(keys.getDeviceId(), "0123456789ab");
}

TEST(PlayerKeys, AStoreThatCannotBeWrittenGivesEmptyTexts) {
  BrokenStore store;
  PlayerKeys keys(store);
  EXPECT_EQ(keys.getPlayerKey(), "");
  EXPECT_EQ(keys.getDeviceId(), "");
  EXPECT_EQ(keys.formatKey(), "BRV-");
  EXPECT_FALSE(keys.isKeyOn());
  keys.setKeyOn();  // ignored
  keys.adoptKey("bk_zzzzzzzzzzzzzzzzzzzz");
  EXPECT_FALSE(keys.isKeyOn());
}

}  // namespace
}  // namespace pellora::online
