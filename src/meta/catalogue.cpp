/*
 * Builds the list of cosmetic items from seasons, slots and shop themes. buildCatalogue runs
 * addSeasonItems for each season and then crosses the themes with the slots; night, deluxe and
 * golden items get palettes derived from the season's own. Item ids are joined from season or
 * theme, slot and variant, and findItem looks them up by exact text, so changing how they are
 * joined changes which item an id finds.
 */
#include "meta/catalogue.h"

namespace pellora::meta {
namespace {

// Letters A to Z lowered; other characters (and every byte of a non-ASCII letter) kept.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void addSeasonItems(std::vector<CatalogueItem>& items, const std::vector<Slot>& slots,
                    const Season& s) {
  const std::string reward = s.name + " reward";
  const std::string pass = s.name + " Season Pass";
  for (const Slot& slot : slots) {
    const std::string look = s.id + "-" + slot.id;
    items.push_back({look, slot.id, s.name + " " + slot.one, s.palette, s.motif, "season", s.id,
                     kSeasonLookGems, reward});
    items.push_back({look + "-night", slot.id, s.name + " night " + slot.one,
                     nightPalette(s.palette), s.motif, "night", s.id, kSeasonLookGems, reward});
    // No gem price is set for deluxe looks, and the note names the season pass instead of the
    // reward.
    items.push_back({look + "-deluxe", slot.id, s.name + " deluxe " + slot.one,
                     deluxePalette(s.palette), s.motif, "deluxe", s.id, std::nullopt, pass});
  }
  items.push_back({"fx-" + s.id, "fx", s.name + " effect", s.palette, s.motif, "season", s.id,
                   kSeasonEffectGems, "Keep this season's effect all year"});
  // Only the season name is lowered, so Eid al-Fitr gives "Golden eid al-fitr effect".
  items.push_back({"fx-" + s.id + "-gold", "fx", "Golden " + lowered(s.name) + " effect",
                   goldenPalette(s.palette), s.motif, "deluxe", s.id, std::nullopt, pass});
}

}  // namespace

const std::vector<Slot>& gameSlots() {
  static const std::vector<Slot> slots{{"board", "Boards", "board"},
                                       {"sparkle", "Sparkles", "sparkle"}};
  return slots;
}

const std::vector<ShopTheme>& shopThemes() {
  static const std::vector<ShopTheme> themes{
      {"aurora", "Aurora", "star", 300, {"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"}},
      {"candy", "Candy", "heart", 300, {"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}},
      {"midnight",
       "Midnight",
       "crescent",
       400,
       {"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}},
      {"ember", "Ember", "sun", 400, {"#ff5a3c", "#2a0c06", "#ffe6dc", "#ffc23c", "#ff9a6b"}},
  };
  return themes;
}

std::vector<CatalogueItem> buildCatalogue(const std::vector<Slot>& slots,
                                          const std::vector<Season>& seasons) {
  std::vector<CatalogueItem> items;
  // Three looks per slot and two effects per season, plus one item per theme and slot: 9 × (3 × 2
  // + 2) + 4 × 2 = 80. Keep it in step with the pushes below to avoid regrowth.
  items.reserve(seasons.size() * (3 * slots.size() + 2) + shopThemes().size() * slots.size());
  for (const Season& season : seasons)
    addSeasonItems(items, slots, season);
  for (const ShopTheme& theme : shopThemes())
    for (const Slot& slot : slots)
      items.push_back({theme.id + "-" + slot.id, slot.id, theme.name + " " + slot.one,
                       theme.palette, theme.motif, "shop", std::nullopt, theme.gems, std::nullopt});
  return items;
}

// The pointer refers into the caller's vector, so it dangles once that vector is destroyed or
// reallocates.
const CatalogueItem* findItem(const std::vector<CatalogueItem>& items, std::string_view id) {
  for (const CatalogueItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

Palette nightPalette(const Palette& p) {
  return Palette{p.deep, "#05060c", p.base, p.accent, p.glow};
}

// drawTile passes the accent to drawMotif as the second colour, so the gold shows in motifs that
// use one.
Palette deluxePalette(const Palette& p) {
  Palette out = p;
  out.accent = std::string(kGoldAccent);
  return out;
}

Palette goldenPalette(const Palette& p) {
  Palette out = deluxePalette(p);
  out.base = std::string(kGoldBase);
  return out;
}

}  // namespace pellora::meta
