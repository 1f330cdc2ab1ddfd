/*
 * Checks the shop catalogue that buildCatalogue() makes from the game's slots and a list of
 * seasons: its size, order, names, prices, notes and palettes. Most tests read one shared
 * catalogue of the built-in seasons, looked up by identifier through item(). The last two build
 * their own from changed seasons or slots, to show that the contents follow the input. Positions
 * and totals rest on one layout: the items of the seasons in file order, then the theme looks.
 */
#include "meta/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "support/case_name.h"

namespace pellora::meta {
namespace {

using testing_support::NamedBy;

// Built on the first call and kept for the whole run, so the references that item() hands out stay
// valid.
const std::vector<CatalogueItem>& builtinCatalogue() {
  static const auto items = buildCatalogue(gameSlots(), builtinSeasonsFile().seasons);
  return items;
}

// An unknown identifier is recorded as a failure and answered with an empty item, so the caller's
// comparisons fail instead of reading through a null pointer. That item is static because a
// reference to it is returned.
const CatalogueItem& item(const std::string& id) {
  const CatalogueItem* found = findItem(builtinCatalogue(), id);
  EXPECT_NE(found, nullptr) << id;
  static const CatalogueItem none;
  return found ? *found : none;
}

TEST(Catalogue, HoldsEightItemsPerSeasonAndEightThemeLooks) {
  const auto& items = builtinCatalogue();
  // Nine seasons give 9 × 8 = 72 items, and four themes in two slots give 8 more.
  EXPECT_EQ(items.size(), 80u);
  // A set drops repeats, so a duplicate identifier would leave it smaller than 80.
  std::set<std::string> ids;
  for (const CatalogueItem& i : items)
    ids.insert(i.id);
  EXPECT_EQ(ids.size(), 80u) << "identifiers are unique";
}

TEST(Catalogue, ListsEachSeasonsItemsInShopOrderThenTheThemes) {
  const auto& items = builtinCatalogue();
  // The order is by slot, with the plain, night and deluxe looks in each, and then the two
  // effects: 2 × 3 + 2 = 8.
  const std::vector<std::string> firstSeason{
      "winter-board",         "winter-board-night",    "winter-board-deluxe", "winter-sparkle",
      "winter-sparkle-night", "winter-sparkle-deluxe", "fx-winter",           "fx-winter-gold"};
  for (std::size_t i = 0; i < firstSeason.size(); ++i)
    EXPECT_EQ(items[i].id, firstSeason[i]);
  // The ninth item opens the second season, so no season's items are mixed with another's.
  EXPECT_EQ(items[8].id, "spring-board");
  const std::vector<std::string> themes{"aurora-board",  "aurora-sparkle", "candy-board",
                                        "candy-sparkle", "midnight-board", "midnight-sparkle",
                                        "ember-board",   "ember-sparkle"};
  // The themes begin after the 72 seasonal items.
  for (std::size_t i = 0; i < themes.size(); ++i)
    EXPECT_EQ(items[72 + i].id, themes[i]);
}

// The expected fields of one item. An empty optional is itself checked: the item must have no
// season, no gem price or no note.
struct ItemRow {
  const char* id;
  const char* slot;
  const char* name;
  const char* style;
  std::optional<std::string> season;
  // Absent in the deluxe rows, whose note names a Season Pass instead. The theme rows have a price
  // but no note.
  std::optional<long long> gems;
  std::optional<std::string> note;
  const char* motif;
};

class CatalogueItems : public ::testing::TestWithParam<ItemRow> {};

TEST_P(CatalogueItems, NamesPricesAndNotesFollowTheItemKind) {
  const ItemRow& row = GetParam();
  const CatalogueItem& i = item(row.id);
  EXPECT_EQ(i.slot, row.slot);
  EXPECT_EQ(i.name, row.name);
  EXPECT_EQ(i.style, row.style);
  EXPECT_EQ(i.season, row.season);
  EXPECT_EQ(i.gems, row.gems);
  EXPECT_EQ(i.note, row.note);
  EXPECT_EQ(i.motif, row.motif);
}

// Effects follow their own naming: the season's name is put in lower case after "Golden", as in
// "Golden eid al-fitr effect", while boards and sparkles keep its capitals. A golden effect also
// has the style "deluxe", though its identifier ends in "gold".
INSTANTIATE_TEST_SUITE_P(
    Kinds, CatalogueItems,
    ::testing::Values(ItemRow{"winter-board", "board", "Winter board", "season", "winter", 350,
                              "Winter reward", "snowflake"},
                      ItemRow{"winter-board-night", "board", "Winter night board", "night",
                              "winter", 350, "Winter reward", "snowflake"},
                      ItemRow{"newyear-sparkle-deluxe", "sparkle", "New Year deluxe sparkle",
                              "deluxe", "newyear", std::nullopt, "New Year Season Pass",
                              "firework"},
                      ItemRow{"fx-halloween", "fx", "Halloween effect", "season", "halloween", 250,
                              "Keep this season's effect all year", "pumpkin"},
                      ItemRow{"fx-eid-gold", "fx", "Golden eid al-fitr effect", "deluxe", "eid",
                              std::nullopt, "Eid al-Fitr Season Pass", "lantern"},
                      ItemRow{"fx-newyear-gold", "fx", "Golden new year effect", "deluxe",
                              "newyear", std::nullopt, "New Year Season Pass", "firework"},
                      ItemRow{"eidadha-board-deluxe", "board", "Eid al-Adha deluxe board", "deluxe",
                              "eidadha", std::nullopt, "Eid al-Adha Season Pass", "star"},
                      ItemRow{"candy-sparkle", "sparkle", "Candy sparkle", "shop", std::nullopt,
                              300, std::nullopt, "heart"},
                      ItemRow{"midnight-board", "board", "Midnight board", "shop", std::nullopt,
                              400, std::nullopt, "crescent"},
                      ItemRow{"ember-sparkle", "sparkle", "Ember sparkle", "shop", std::nullopt,
                              400, std::nullopt, "sun"}),
    NamedBy<&ItemRow::id>{});

TEST(Catalogue, PalettesOfNightDeluxeAndGoldenItems) {
  const Palette winter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
  // The night palette moves the second colour to first place and the first to third, puts a
  // near-black second, and keeps the last two.
  EXPECT_EQ(nightPalette(winter), (Palette{"#1c2f5c", "#05060c", "#5b8fd6", "#9fd8ff", "#ffffff"}));
  EXPECT_EQ(item("winter-board").palette, winter);
  EXPECT_EQ(item("winter-sparkle-night").palette, nightPalette(winter));
  // Deluxe changes the fourth colour alone, to gold. The golden effect below changes the first as
  // well.
  EXPECT_EQ(item("winter-board-deluxe").palette,
            (Palette{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#ffe48a", "#ffffff"}));
  EXPECT_EQ(item("fx-winter-gold").palette,
            (Palette{"#e0a225", "#1c2f5c", "#e8f4ff", "#ffe48a", "#ffffff"}));
  EXPECT_EQ(item("aurora-board").palette,
            (Palette{"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"}));
}

TEST(Catalogue, FollowsTheSeasonsOfTheFile) {
  std::vector<Season> seasons = builtinSeasonsFile().seasons;
  // A copy of an existing season, so everything but the identifier and name is already filled in.
  Season carnival = seasons[1];
  carnival.id = "carnival";
  carnival.name = "Carnival";
  seasons.push_back(carnival);
  const auto more = buildCatalogue(gameSlots(), seasons);
  // Ten seasons now: 10 × 8 + 8 = 88. The new one is last in the list, so its items take places 72
  // to 79 and the themes move to 80.
  ASSERT_EQ(more.size(), 88u);
  for (std::size_t i = 72; i < 80; ++i)
    EXPECT_TRUE(more[i].id.find("carnival") != std::string::npos) << more[i].id;
  EXPECT_EQ(findItem(more, "fx-carnival-gold")->name, "Golden carnival effect");

  seasons.erase(seasons.begin());  // winter dropped: its items go with it
  const auto fewer = buildCatalogue(gameSlots(), seasons);
  // Nine seasons again, so the total matches the built-in catalogue. The lookup below is what
  // shows that winter is gone.
  EXPECT_EQ(fewer.size(), 80u);
  EXPECT_EQ(findItem(fewer, "winter-board"), nullptr);
}

TEST(Catalogue, NamesItemsWithTheSlotsTheGameGives) {
  const std::vector<Slot> slots{{"tube", "Tubes", "tube"}};
  const auto items = buildCatalogue(slots, {builtinSeasonsFile().seasons[0]});
  // One slot gives three looks and two effects for the season, then one look for each of the four
  // themes, so the themes start at index 5.
  ASSERT_EQ(items.size(), 5u + 4u);
  EXPECT_EQ(items[1].id, "winter-tube-night");
  // Item names use the singular, not the plural "Tubes".
  EXPECT_EQ(items[1].name, "Winter night tube");
  EXPECT_EQ(items[5].id, "aurora-tube");
}

}  // namespace
}  // namespace pellora::meta
