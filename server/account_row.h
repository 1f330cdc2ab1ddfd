// An account as a stored row: the wallet and three JSON texts. Both stores keep accounts this
// way; reading is forgiving, since a damaged row must not take the account down.
#pragma once

#include <cstdint>
#include <string>

#include "sync_rules.h"

namespace pellora::service {

struct AccountRow {
  std::int64_t gems = 0;
  std::string inv = "[]";
  std::string seasons = "{}";
  std::string daily = "{}";
};

[[nodiscard]] AccountRow accountRow(const Account& account);

// The account a row holds: the wallet kept within 0 .. kMaxGems, items that look like items,
// whatever of the seasons and the daily gift can be read.
[[nodiscard]] Account accountFromRow(const AccountRow& row);

}  // namespace pellora::service
