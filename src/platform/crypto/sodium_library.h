// libsodium, loaded when it is first used rather than with the program: for the random bytes
// of the player key and to check the signatures of updates, neither of them needed before the
// first frame. The table holds the functions the game calls, typed from libsodium's own
// header, so that every call is checked against it.
#pragma once

#include <sodium.h>

#include <string>

#include "platform/crypto/sodium_name.h"
#include "platform/dynlib/loaded_table.h"

namespace pellora {

struct SodiumApi {
  decltype(&::crypto_generichash) crypto_generichash;
  decltype(&::crypto_generichash_final) crypto_generichash_final;
  decltype(&::crypto_generichash_init) crypto_generichash_init;
  decltype(&::crypto_generichash_update) crypto_generichash_update;
  decltype(&::crypto_sign_verify_detached) crypto_sign_verify_detached;
  decltype(&::randombytes_buf) randombytes_buf;
  decltype(&::sodium_base642bin) sodium_base642bin;
  decltype(&::sodium_init) sodium_init;
};

// Loads libsodium under `name` once for the process and sets it up (sodium_init).
[[nodiscard]] dynlib::LoadedTable<SodiumApi> loadSodium(const std::string& name);

}  // namespace pellora
