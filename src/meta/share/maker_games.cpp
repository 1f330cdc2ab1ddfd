/*
 * Holds the fixed list of games, picks a few of them for a given day and builds page and share
 * addresses. The pick depends on nothing but its arguments, so the same day key and list give the
 * same row each time. The page address builders strip trailing slashes from the base first, and
 * message text is percent-encoded before it joins an address.
 */
#include "meta/share/maker_games.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pellora::meta {
namespace {

constexpr std::array<MakerGame, 9> kGames{{
    {"pellora", "Sort puzzle", "#2ea9d5"},
    {"wordlo", "Word puzzle", "#7c5cff"},
    {"tiletown", "Tile matching", "#f08a3c"},
    {"bloomrun", "Garden runner", "#4cbf6b"},
    {"kettlecat", "Cosy puzzles", "#e0679a"},
    {"mosslink", "Connect the dots", "#2f9e8f"},
    {"pebblepop", "Bubble shooter", "#ffb83d"},
    {"starloom", "Pattern weaving", "#5b8fd6"},
    {"quillquest", "Word adventure", "#c0553a"},
}};

// The day key's digits read as one number: "2026-12-15" is 20261215.
std::uint64_t dayNumber(std::string_view dayKey) {
  std::uint64_t value = 0;
  for (char c : dayKey) {
    if (c >= '0' && c <= '9') value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

std::span<const MakerGame> makerGames() {
  return kGames;
}

std::vector<MakerGame> moreGames(std::span<const MakerGame> games, std::string_view self,
                                 std::string_view dayKey, int count) {
  std::vector<MakerGame> candidates;
  for (const MakerGame& game : games) {
    if (game.id != self) candidates.push_back(game);
  }
  const auto n = candidates.size();
  std::vector<MakerGame> chosen;
  // Stops before a modulo by zero, and before a negative count would turn into a huge size_t.
  if (n == 0 || count <= 0) return chosen;
  const std::uint64_t start = dayNumber(dayKey) % n;
  const auto take = std::min<std::size_t>(static_cast<std::size_t>(count), n);
  for (std::size_t i = 0; i < take; ++i) {
    // With 8 candidates and "2026-12-15", 20261215 % 8 is 7, so positions 7, 2, 5 and 0 are taken.
    // When n is a multiple of 3 the steps return to earlier positions, which the check below
    // drops: n = 6 gives two games.
    const MakerGame& game = candidates[(start + 3 * i) % n];
    if (std::ranges::find(chosen, game) == chosen.end()) chosen.push_back(game);
  }
  return chosen;
}

std::string withoutTrailingSlash(std::string_view base) {
  while (base.ends_with('/'))
    base.remove_suffix(1);
  return std::string(base);
}

std::string gamePageAddress(std::string_view serviceBase, std::string_view game) {
  return withoutTrailingSlash(serviceBase) + "/" + std::string(game) + "/";
}

std::string makerGamePageAddress(std::string_view siteBase, std::string_view id) {
  return withoutTrailingSlash(siteBase) + "/games/" + std::string(id) + "/";
}

std::string urlEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // char may be signed; as unsigned, both halves of the byte are valid indices into kHex. The
    // bytes C3 A9 become %C3%A9 and a space becomes %20.
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string messagingShareAddress(std::string_view shareBase, std::string_view message) {
  std::string address(shareBase);
  // "b" becomes "b?text=", "b?x=1" becomes "b?x=1&text=", and "b?" needs no further separator.
  if (shareBase.find('?') == std::string_view::npos) {
    address += '?';
  } else if (!shareBase.ends_with('?') && !shareBase.ends_with('&')) {
    address += '&';
  }
  return address + "text=" + urlEncoded(message);
}

}  // namespace pellora::meta
