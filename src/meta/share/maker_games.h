// The maker's other games and the addresses sharing points at: the game list, the day's
// choice of games for the results cards, and the share, game and page addresses.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::meta {

// One of the maker's games.
struct MakerGame {
  std::string_view id;      // lower case; also its page under the maker's site
  std::string_view genre;   // a short label: "Word puzzle"
  std::string_view colour;  // "#rrggbb" of its icon square
  bool operator==(const MakerGame&) const = default;
};

// Every game of the maker, this one among them, in the list's order.
[[nodiscard]] std::span<const MakerGame> makerGames();

// The day's games for the row of more games: the maker's games other than `self`, taken from
// the position (the day key's eight digits as one number) mod n and every third after it, at
// most `count`, without repeats (fewer than `count` when the list is short).
[[nodiscard]] std::vector<MakerGame> moreGames(std::span<const MakerGame> games,
                                               std::string_view self, std::string_view dayKey,
                                               int count = 4);

// The base address without its trailing slashes.
[[nodiscard]] std::string withoutTrailingSlash(std::string_view base);
// The game's own page, named in shared texts: "{service}/{game}/".
[[nodiscard]] std::string gamePageAddress(std::string_view serviceBase, std::string_view game);
// A game's page on the maker's site: "{site}/games/{id}/".
[[nodiscard]] std::string makerGamePageAddress(std::string_view siteBase, std::string_view id);
// `text` in a URL query, UTF-8 bytes outside the unreserved set written %XX.
[[nodiscard]] std::string urlEncoded(std::string_view text);
// The messaging service's share address for `message`: its `text` parameter added to
// `shareBase` (after "?" or, when it has a query already, "&").
[[nodiscard]] std::string messagingShareAddress(std::string_view shareBase,
                                                std::string_view message);

}  // namespace pellora::meta
