// The sync request and answer as JSON: every value's type and range checked on the way in.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "sync_rules.h"

namespace pellora::service {

// A sync body that passed every check: the call and the player key it names.
struct SyncBody {
  SyncCall call;
  std::string player;  // a player key in one of its stored forms
};

// The body read, or a short reason it was refused.
struct SyncBodyResult {
  std::optional<SyncBody> body;
  std::string error;
};

// Reads the POST /api/sync body. Required: `game`, `delta`, `seq`, `player`, `device`;
// `join` defaults to false, `inv`, `seasons` and `daily` to empty. Any value of the wrong type
// or out of range refuses the whole body. Items and season keys that are well-typed but do
// not look like identifiers are kept here and skipped by the merge.
[[nodiscard]] SyncBodyResult readSyncBody(std::string_view text);

// The answer: {"gems", "inv", "seasons", "daily"} of the account after the sync.
[[nodiscard]] std::string syncAnswer(const Account& account);

// The account's season map and daily gift as stored JSON, and back. Reading is forgiving:
// storage is ours, but a damaged entry must not take the account down.
[[nodiscard]] nlohmann::ordered_json seasonsJson(
    const std::map<std::string, SeasonProgress>& seasons);
[[nodiscard]] nlohmann::ordered_json dailyJson(const DailyGift& daily);
[[nodiscard]] std::map<std::string, SeasonProgress> seasonsFromJson(const nlohmann::json& value);
[[nodiscard]] DailyGift dailyFromJson(const nlohmann::json& value);

// A short JSON error body: {"error": reason}.
[[nodiscard]] std::string errorBody(std::string_view reason);

}  // namespace pellora::service
