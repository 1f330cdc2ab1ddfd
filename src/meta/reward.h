// Reward: what the track, the daily gift and the shop hand out: gems or one cosmetic item.
#pragma once

#include <string>

namespace pellora::meta {

struct Reward {
  enum class Kind { Gems, Item };
  Kind kind = Kind::Gems;
  long long gems = 0;  // the amount, for a gems reward
  std::string item;    // the item's id, for an item reward

  [[nodiscard]] static Reward ofGems(long long n) { return Reward{Kind::Gems, n, {}}; }
  [[nodiscard]] static Reward ofItem(std::string id) {
    return Reward{Kind::Item, 0, std::move(id)};
  }
  [[nodiscard]] bool isItem() const { return kind == Kind::Item; }
  bool operator==(const Reward&) const = default;
};

}  // namespace pellora::meta
