// The toolkit's caches of pixels: what they keep within their budget, which entries go first,
// and what a closing layer frees.
#include "ui/kept_surfaces.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "ui/layer.h"
#include "ui/toolkit.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

using Kept = KeptSurfaces<int, std::string>;

TEST(KeptSurfaces, NeverPassesItsBudgetOverALongSequence) {
  constexpr std::size_t kBudget = 10'000;
  Kept kept(kBudget);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> key(0, 60), owner(0, 3);
  std::uniform_int_distribution<std::size_t> bytes(1, 2'500);
  for (int i = 0; i < 5'000; ++i) {
    const int k = key(random);
    if (!kept.find(k, owner(random))) kept.keep(k, std::to_string(k), bytes(random), owner(random));
    if (i % 97 == 0) kept.release(owner(random));
    ASSERT_LE(kept.bytes(), kBudget) << i;
  }
  EXPECT_GT(kept.size(), 3u);  // it does keep things
}

TEST(KeptSurfaces, TheLeastRecentlyUsedGoFirst) {
  Kept kept(300);
  kept.keep(1, "one", 100, 0);
  kept.keep(2, "two", 100, 0);
  kept.keep(3, "three", 100, 0);
  ASSERT_NE(kept.find(1, 0), nullptr);  // 2 is now the least recently used
  kept.keep(4, "four", 100, 0);
  EXPECT_EQ(kept.find(2, 0), nullptr);
  for (int k : {1, 3, 4})
    EXPECT_NE(kept.find(k, 0), nullptr) << k;
  EXPECT_EQ(kept.bytes(), 300u);

  // Something larger than the whole budget is kept alone.
  kept.keep(5, "huge", 1'000, 0);
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_EQ(*kept.find(5, 0), "huge");
  // Replacing an entry counts its bytes once.
  kept.keep(5, "small", 10, 0);
  EXPECT_EQ(kept.bytes(), 10u);
}

TEST(KeptSurfaces, ReleaseFreesWhatOnlyThatOwnerUsed) {
  Kept kept(1'000);
  kept.keep(1, "card only", 10, 7);
  kept.keep(2, "card and hud", 10, 7);
  ASSERT_NE(kept.find(2, 8), nullptr);
  kept.keep(3, "hud only", 10, 8);
  kept.keep(4, "nobody in particular", 10, 0);

  kept.release(7);
  EXPECT_EQ(kept.find(1, 8), nullptr);
  EXPECT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.bytes(), 30u);
  kept.release(8);
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_NE(kept.find(4, 0), nullptr);

  const std::optional<std::string> taken = kept.take(4);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(*taken, "nobody in particular");
  EXPECT_EQ(kept.size(), 0u);
  EXPECT_EQ(kept.bytes(), 0u);
  EXPECT_FALSE(kept.take(4).has_value());
}

TEST(KeptSurfaces, WhatAnOwnerNoLongerUsesGoesUnlessAnotherUsedItToo) {
  Kept kept(1'000);
  kept.keep(1, "old bar", 10, 7);
  kept.keep(2, "shared", 10, 7);
  ASSERT_NE(kept.find(2, 8), nullptr);
  kept.keep(3, "still shown", 10, 7);
  const std::uint64_t mark = kept.now();
  ASSERT_NE(kept.find(3, 7), nullptr);  // the paint after the mark used only this one

  kept.releaseUnusedSince(7, mark);
  EXPECT_EQ(kept.find(1, 0), nullptr);
  EXPECT_NE(kept.find(2, 0), nullptr) << "owner 8 still has it";
  EXPECT_NE(kept.find(3, 0), nullptr);
  EXPECT_EQ(kept.bytes(), 20u);
}

// A card: a shade with a backdrop blur over the window, a panel with a drop shadow, a title
// with a text shadow.
Element card() {
  return stack(column(text("Level complete").bold().fontSize(28).textShadow(0, 2, "#00000060"_rgb),
                      text("Keep playing").fontSize(18))
                   .padding(24)
                   .radius(20)
                   .background(Fill::vertical("#4c3bd9"_rgb, "#2a1d8f"_rgb))
                   .shadow(Shadow::drop(0, 12, 30, "#00000080"_rgb)))
      .backdropBlur(8)
      .background("#10101880"_rgb)
      .align(Align::Center);
}

Element hudLine() {
  return stack(text("120").bold().fontSize(24).textShadow(0, 2, "#00000060"_rgb))
      .padding(10)
      .align(Align::Start);
}

enum class Close { Clear, Hide, Destroy };

TEST(ToolkitCaches, ACardThatClosesHoldsNoPixels) {
  for (const Close how : {Close::Clear, Close::Hide, Close::Destroy}) {
    Toolkit kit(*testing::fonts().engine);
    gfx::Canvas canvas = gfx::Canvas::image(800, 600);
    canvas.scale(2, 2);
    canvas.clear(gfx::Color::rgb(30, 80, 160));
    {
      auto cards = std::make_unique<Layer>(kit);
      cards->resize({400, 300});
      cards->setRoot(card());
      cards->advance(0);
      cards->draw(canvas);
      ASSERT_GT(kit.shadows().size(), 0u);
      ASSERT_GT(kit.backdrops().size(), 0u);
      ASSERT_GT(kit.rasters().size(), 0u);
      if (how == Close::Clear) cards->clear();
      if (how == Close::Hide) cards->setVisible(false);
      if (how == Close::Destroy) cards.reset();
      EXPECT_EQ(kit.shadows().size(), 0u) << int(how);
      EXPECT_EQ(kit.backdrops().size(), 0u) << int(how);
      EXPECT_EQ(kit.rasters().size(), 0u) << int(how);
      EXPECT_EQ(kit.cachedBytes(), 0u) << int(how);
    }
  }
}

TEST(ToolkitCaches, WhatAnOpenLayerUsesStaysWhenACardCloses) {
  Toolkit kit(*testing::fonts().engine);
  gfx::Canvas canvas = gfx::Canvas::image(400, 300);
  Layer hud(kit), cards(kit);
  for (Layer* layer : {&hud, &cards})
    layer->resize({400, 300});
  hud.setRoot(hudLine());
  cards.setRoot(card());
  for (Layer* layer : {&hud, &cards}) {
    layer->advance(0);
    layer->draw(canvas);
  }
  const std::size_t hudRasters = [&] {
    Toolkit alone(*testing::fonts().engine);
    Layer only(alone);
    only.resize({400, 300});
    only.setRoot(hudLine());
    only.advance(0);
    only.draw(canvas);
    return alone.rasters().size();
  }();
  ASSERT_GT(hudRasters, 0u);
  ASSERT_GT(kit.rasters().size(), hudRasters);

  cards.clear();
  EXPECT_EQ(kit.rasters().size(), hudRasters);
  EXPECT_EQ(kit.backdrops().size(), 0u);
  const std::size_t made = kit.rasters().made();
  hud.draw(canvas);  // the HUD's rasters are still there: nothing is made again
  EXPECT_EQ(kit.rasters().made(), made);
}

// A layer that shows something else keeps no pictures of what it showed before, once it has
// painted all of itself; a paint that its clip cut short proves nothing and drops nothing.
TEST(ToolkitCaches, AWholePaintDropsWhatTheLayerNoLongerShows) {
  const auto alone = [](const Element& root) {
    Toolkit kit(*testing::fonts().engine);
    gfx::Canvas canvas = gfx::Canvas::image(400, 300);
    Layer only(kit);
    only.resize({400, 300});
    only.setRoot(root);
    only.advance(0);
    only.draw(canvas);
    return std::array<std::size_t, 3>{kit.shadows().size(), kit.backdrops().size(),
                                      kit.rasters().size()};
  };
  const std::array<std::size_t, 3> hudOnly = alone(hudLine());
  ASSERT_GT(hudOnly[2], 0u);

  Toolkit kit(*testing::fonts().engine);
  gfx::Canvas canvas = gfx::Canvas::image(400, 300);
  Layer layer(kit);
  layer.resize({400, 300});
  layer.setRoot(card());
  layer.advance(0);
  layer.draw(canvas);
  const std::size_t cardRasters = kit.rasters().size();
  ASSERT_GT(cardRasters, hudOnly[2]);
  ASSERT_GT(kit.backdrops().size(), 0u);

  layer.setRoot(hudLine());
  layer.advance(0);
  {
    gfx::CanvasSave saved(canvas);
    canvas.beginPath();
    canvas.rect({300, 200, 100, 100});
    canvas.clip();
    layer.draw(canvas);
  }
  EXPECT_GE(kit.rasters().size(), cardRasters) << "a clipped paint drops nothing";
  EXPECT_GT(kit.backdrops().size(), 0u);

  layer.draw(canvas);
  EXPECT_EQ(kit.shadows().size(), hudOnly[0]);
  EXPECT_EQ(kit.backdrops().size(), 0u);
  EXPECT_EQ(kit.rasters().size(), hudOnly[2]);
  const std::size_t made = kit.rasters().made();
  layer.draw(canvas);  // what it still shows stays: nothing is made again
  EXPECT_EQ(kit.rasters().made(), made);
}

}  // namespace
}  // namespace pellora::ui
