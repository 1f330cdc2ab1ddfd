#include "platform/crypto/sodium_library.h"

namespace pellora {

namespace {

#define PELLORA_BIND(function) PELLORA_BIND_FUNCTION(library, table, function)

std::string fillSodium(dynlib::SharedLibrary& library, SodiumApi& table) {
  const bool whole = PELLORA_BIND(crypto_generichash) && PELLORA_BIND(crypto_generichash_final) &&
                     PELLORA_BIND(crypto_generichash_init) &&
                     PELLORA_BIND(crypto_generichash_update) &&
                     PELLORA_BIND(crypto_sign_verify_detached) && PELLORA_BIND(randombytes_buf) &&
                     PELLORA_BIND(sodium_base642bin) && PELLORA_BIND(sodium_init);
  if (!whole) return library.error();
  // Once for the process, before any thread uses libsodium: the table is made only once.
  // 1 says another user in the process set it up already.
  if (table.sodium_init() < 0) return "libsodium could not be set up";
  return {};
}

#undef PELLORA_BIND

}  // namespace

std::string configuredSodiumLibrary() {
  return PELLORA_SODIUM_LIBRARY;
}

dynlib::LoadedTable<SodiumApi> loadSodium(const std::string& name) {
  return dynlib::loadTable<SodiumApi>(name, &fillSodium);
}

}  // namespace pellora
