// The network client's libraries, loaded on its worker thread when it starts rather than with
// the program: libcurl for the transfers, and OpenSSL's libcrypto and libssl for the extra
// trusted authority. Each table holds the functions the client calls, typed from the
// libraries' own headers, so that every call is checked against them.
//
// curl.h defines curl_easy_setopt and curl_easy_getinfo as macros that insist on exactly three
// arguments; they are kept: they apply just as well to the table's members of the same names.
#pragma once

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>

#include "platform/dynlib/loaded_table.h"

namespace pellora::net {

struct CurlApi {
  decltype(&::curl_easy_cleanup) curl_easy_cleanup;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo;
  decltype(&::curl_easy_init) curl_easy_init;
  decltype(&::curl_easy_setopt) curl_easy_setopt;
  decltype(&::curl_easy_strerror) curl_easy_strerror;
  decltype(&::curl_global_init) curl_global_init;
  decltype(&::curl_multi_add_handle) curl_multi_add_handle;
  decltype(&::curl_multi_cleanup) curl_multi_cleanup;
  decltype(&::curl_multi_info_read) curl_multi_info_read;
  decltype(&::curl_multi_init) curl_multi_init;
  decltype(&::curl_multi_perform) curl_multi_perform;
  decltype(&::curl_multi_poll) curl_multi_poll;
  decltype(&::curl_multi_remove_handle) curl_multi_remove_handle;
  decltype(&::curl_multi_wakeup) curl_multi_wakeup;
  decltype(&::curl_slist_append) curl_slist_append;
  decltype(&::curl_slist_free_all) curl_slist_free_all;
};

struct CryptoApi {
  decltype(&::PEM_read_X509) PEM_read_X509;
  decltype(&::X509_free) X509_free;
  decltype(&::X509_STORE_add_cert) X509_STORE_add_cert;
};

struct SslApi {
  decltype(&::SSL_CTX_get_cert_store) SSL_CTX_get_cert_store;
};

// Loads libcurl under `name` once for the process and sets it up (curl_global_init).
[[nodiscard]] dynlib::LoadedTable<CurlApi> loadCurl(const std::string& name);
[[nodiscard]] dynlib::LoadedTable<CryptoApi> loadCrypto(const std::string& name);
[[nodiscard]] dynlib::LoadedTable<SslApi> loadSsl(const std::string& name);

}  // namespace pellora::net
