/*
 * Fills the function tables of libcurl, libcrypto and libssl from libraries loaded by name. Each
 * load function hands its fill function to dynlib::loadTable; a fill function returns an empty
 * text once every function is bound, else the error. Only libcurl takes a further step, its global
 * set-up, whose failure is reported the same way.
 */
#include "platform/net/network_libraries.h"

namespace pellora::net {

namespace {

// Picks up `library` and `table` from the function it is used in, so the fill functions must keep
// those parameter names.
#define PELLORA_BIND(function) PELLORA_BIND_FUNCTION(library, table, function)

std::string fillCurl(dynlib::SharedLibrary& library, CurlApi& table) {
  // The chain stops at the first function that does not bind, and the return below then keeps
  // curl_global_init from being called through an incomplete table.
  const bool whole = PELLORA_BIND(curl_easy_cleanup) && PELLORA_BIND(curl_easy_getinfo) &&
                     PELLORA_BIND(curl_easy_init) && PELLORA_BIND(curl_easy_setopt) &&
                     PELLORA_BIND(curl_easy_strerror) && PELLORA_BIND(curl_global_init) &&
                     PELLORA_BIND(curl_multi_add_handle) && PELLORA_BIND(curl_multi_cleanup) &&
                     PELLORA_BIND(curl_multi_info_read) && PELLORA_BIND(curl_multi_init) &&
                     PELLORA_BIND(curl_multi_perform) && PELLORA_BIND(curl_multi_poll) &&
                     PELLORA_BIND(curl_multi_remove_handle) && PELLORA_BIND(curl_multi_wakeup) &&
                     PELLORA_BIND(curl_slist_append) && PELLORA_BIND(curl_slist_free_all);
  if (!whole) return library.error();
  // Once for the process, before any other thread uses libcurl: the table is made only once.
  if (const CURLcode code = table.curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    return "libcurl could not be set up (code " + std::to_string(code) + ")";
  }
  return {};
}

std::string fillCrypto(dynlib::SharedLibrary& library, CryptoApi& table) {
  const bool whole =
      PELLORA_BIND(PEM_read_X509) && PELLORA_BIND(X509_free) && PELLORA_BIND(X509_STORE_add_cert);
  return whole ? std::string() : library.error();
}

std::string fillSsl(dynlib::SharedLibrary& library, SslApi& table) {
  return PELLORA_BIND(SSL_CTX_get_cert_store) ? std::string() : library.error();
}

#undef PELLORA_BIND

}  // namespace

dynlib::LoadedTable<CurlApi> loadCurl(const std::string& name) {
  return dynlib::loadTable<CurlApi>(name, &fillCurl);
}

dynlib::LoadedTable<CryptoApi> loadCrypto(const std::string& name) {
  return dynlib::loadTable<CryptoApi>(name, &fillCrypto);
}

dynlib::LoadedTable<SslApi> loadSsl(const std::string& name) {
  return dynlib::loadTable<SslApi>(name, &fillSsl);
}

}  // namespace pellora::net
