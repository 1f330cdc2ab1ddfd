// Headless renders of the menu bar, both panels, the shop's three tabs, a toast and the
// notice, at 1100 × 800 and 390 × 800, written under hub-renders/ to look at, and checked
// where the panel must stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "gfx/canvas.h"
#include "hub_fixture.h"

namespace pellora::meta {
namespace {

using testing::HubTest;

// A stand-in for the map beneath: sky, grass and bright discs.
void backdrop(gfx::Canvas& canvas, ui::Size size) {
  canvas.fillRect({0, 0, size.width, size.height / 2}, gfx::Color::rgb(0x7f, 0xd6, 0xff));
  canvas.fillRect({0, size.height / 2, size.width, size.height / 2},
                  gfx::Color::rgb(0x3f, 0xbf, 0x5f));
  // Nine centres run from 60 to width − 60, at four heights between 0.30 and 0.45 of the window.
  // At a width of 390 they are 33.75 apart, so the discs overlap.
  for (int i = 0; i < 9; ++i) {
    canvas.beginPath();
    canvas.arc(60 + i * (size.width - 120) / 8, size.height * (0.3 + 0.05 * (i % 4)), 30, 0,
               2 * M_PI);
    canvas.fill(gfx::Paint(i % 2 ? gfx::Color::rgb(0xff, 0xd2, 0x3a) : gfx::Color::white()));
  }
}

void save(ui::Layer& layer, ui::Size size, const std::string& name) {
  gfx::Canvas canvas = gfx::Canvas::image(int(size.width), int(size.height));
  backdrop(canvas, size);
  // The layer takes the canvas's size before it is drawn, and advancing by 0 lets no time pass for
  // it.
  layer.resize(size);
  layer.advance(0);
  layer.draw(canvas);
  // Does nothing when the directory is there already, so every render may ask for it.
  std::filesystem::create_directories("hub-renders");
  EXPECT_TRUE(canvas.writePng("hub-renders/" + name + ".png")) << name;
}

class HubRenders : public HubTest, public ::testing::WithParamInterface<ui::Size> {
 protected:
  // Keeps the two window sizes from overwriting each other's pictures: "-1100x800" and "-390x800".
  [[nodiscard]] std::string suffix() const {
    return "-" + std::to_string(int(GetParam().width)) + "x" +
           std::to_string(int(GetParam().height));
  }
  // The open panel is inside the window, 12 px clear of the sides, and no wider than allowed.
  void expectPanelFits(double most) {
    const ui::Element* p = inPanel(ui::withName("panel"));
    // A failed assertion here leaves only this helper; the test itself goes on to the next render.
    ASSERT_NE(p, nullptr);
    const auto box = hub->panelLayer().screenBounds(*p);
    ASSERT_TRUE(box);
    const ui::Size w = GetParam();
    // For the daily panel the limit of 460 holds at a width of 1100, while at 390 the window
    // allows 366.
    EXPECT_NEAR(box->width, std::min(most, w.width - 24), 0.5);
    EXPECT_GE(box->x, 11.5);
    EXPECT_GE(box->y, 11.5);
    EXPECT_LE(box->y + box->height, w.height - 11.5);
  }
};

TEST_P(HubRenders, MenuBarPanelsShopTabsToastAndNotice) {
  start("2026-12-15", GetParam());
  setGems(1280);
  // Points come before the claim, because a tier can be claimed only once reached.
  hub->points(60);  // three tiers reached
  static_cast<void>(hub->store()->claim("winter-2026", hub->track(), 0, false));

  // The menu bar is a plain element and not one of the hub's layers, so it needs a layer of its
  // own to be drawn.
  ui::Layer bar(testing::sharedKit());
  bar.setRoot(ui::column(*hub->menuBar()).align(ui::Align::Center).padding(64, 12, 0));
  save(bar, GetParam(), "menu-bar" + suffix());

  // The panel must be open before it is measured, since the lookup goes through the open panel.
  hub->open(kDailyPanel);
  expectPanelFits(460);
  save(hub->panelLayer(), GetParam(), "daily" + suffix());
  ASSERT_TRUE(pressText("Claim today's gift"));
  save(hub->panelLayer(), GetParam(), "daily-claimed" + suffix());

  hub->open(kSeasonPanel);
  expectPanelFits(620);
  save(hub->panelLayer(), GetParam(), "season" + suffix());

  // Given first, then put on, so the shop is drawn with an item that is owned and in use.
  hub->store()->give(Reward::ofItem("aurora-sparkle"));
  hub->store()->equip("sparkle", "aurora-sparkle");
  for (std::string_view tab : {kLooksTab, kSeasonTab, kFxTab}) {
    ASSERT_TRUE(hub->click(actions::act(actions::kTab, tab)));
    expectPanelFits(620);
    save(hub->panelLayer(), GetParam(), "shop-" + std::string(tab) + suffix());
  }

  // Two toasts are as many as the hub shows at once.
  hub->toast("+20 gems");
  hub->toast("Winter reward ready! Open the season to claim it.");
  save(hub->toastLayer(), GetParam(), "toasts" + suffix());

  hub->notice("Installing the update");
  save(hub->noticeLayer(), GetParam(), "notice" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Windows, HubRenders,
                         ::testing::Values(ui::Size{1100, 800}, ui::Size{390, 800}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined by an x.
                           return std::to_string(int(info.param.width)) + "x" +
                                  std::to_string(int(info.param.height));
                         });

}  // namespace
}  // namespace pellora::meta
