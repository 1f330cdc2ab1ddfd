// One installation of the game for the online tests: its own store file, key, meta record,
// sync and key actions, over a network client the test gives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/catalogue.h"
#include "meta/meta_store.h"
#include "online/key_actions.h"
#include "online/sync_client.h"
#include "platform/net/http_client.h"
#include "platform/store/sqlite_store.h"

namespace pellora::online {

struct Device {
  Device(const std::filesystem::path& folder, net::HttpClient& http, const std::string& base)
      : store((std::filesystem::create_directories(folder), folder / kStoreFileName)),
        keys(store),
        meta(store, "pellora"),
        items(meta::buildCatalogue(meta::gameSlots(), meta::builtinSeasonsFile().seasons)),
        sync(keys, http, base, "pellora",
             {[this] { return &meta; },
              [this](std::string_view id) { return meta::findItem(items, id) != nullptr; },
              {},
              {}}),
        actions(keys, sync,
                {[this](std::string_view text) { toasts.emplace_back(text); },
                 [] {},
                 [] {},
                 {},
                 [] { return false; },
                 [this] { return field; }}) {}

  // Starts a sync; the outcome lands in `outcome`.
  void start(SyncOptions options = {}) {
    outcome.reset();
    sync.sync(std::move(options), [this](SyncOutcome o) { outcome = o; });
  }

  SqliteStore store;
  PlayerKeys keys;
  meta::MetaStore meta;
  std::vector<meta::CatalogueItem> items;
  SyncClient sync;
  KeyActions actions;
  std::vector<std::string> toasts;
  std::optional<std::string> field;
  std::optional<SyncOutcome> outcome;
};

}  // namespace pellora::online
