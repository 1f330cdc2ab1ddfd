/*
 * Converts an account to the texts kept in a database row and back. Writing dumps each part as
 * JSON; reading parses each column on its own, so damage in one leaves the others readable.
 * Neither direction throws on malformed JSON in a column.
 */
#include "account_row.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "sync_body.h"

namespace pellora::service {

namespace {

std::vector<std::string> itemsFromText(const std::string& text) {
  std::vector<std::string> items;
  // With exceptions off, bad text gives a discarded value, which is not an array, so the list
  // stays empty.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_array()) return items;
  for (const auto& item : json) {
    if (item.is_string() && looksLikeItemId(item.get<std::string>())) {
      items.push_back(item.get<std::string>());
    }
  }
  return items;
}

nlohmann::json parsedOrNull(const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  // A discarded value becomes plain null before the season and daily readers see it.
  return json.is_discarded() ? nlohmann::json() : json;
}

}  // namespace

AccountRow accountRow(const Account& account) {
  return {account.gems, nlohmann::json(account.inv).dump(), seasonsJson(account.seasons).dump(),
          dailyJson(account.daily).dump()};
}

Account accountFromRow(const AccountRow& row) {
  Account account;
  account.gems = std::clamp<std::int64_t>(row.gems, 0, kMaxGems);
  account.inv = itemsFromText(row.inv);
  account.seasons = seasonsFromJson(parsedOrNull(row.seasons));
  account.daily = dailyFromJson(parsedOrNull(row.daily));
  return account;
}

}  // namespace pellora::service
