// A card on a shade, built from the toolkit alone and rendered headless: its geometry, its
// input and the pixels that must hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gfx/picture_cache.h"
#include "ui/layer.h"
#include "ui/query.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

using testing::kit;
using testing::near;
using testing::pixel;
using testing::Rgb;

// The panel under test: a shade that dims and blurs the window, holding a card with a title, a
// wide button, a narrow button and a link, eight pixels apart.
struct PanelArt {
  gfx::Picture wide, narrow;  // the buttons' skins
};

Element skinned(std::string label, const gfx::Picture& skin, std::string action) {
  return stack(text(std::move(label)))
      .picture(skin)
      .radius(16)
      .bold()
      .textShadow(0, 2, "#00000040"_rgb)
      .action(std::move(action), "")
      .pressEffect(PressEffect{Pose{1, 0.98, 0, 0, 2}, 0.08});
}

Element panel(const PanelArt& art) {
  Element card =
      column(text("Title").bold().fontSize(28).textShadow(0, 3, "#00000040"_rgb),
             skinned("Wide button", art.wide, "first")
                 .alignSelf(Align::Stretch)
                 .height(62)
                 .fontSize(22),
             skinned("Narrow", art.narrow, "second")
                 .height(56)
                 .minWidth(120)
                 .padding(0, 22)
                 .fontSize(19),
             text("A link").padding(10).fontSize(16).color("#ffffffcc"_rgb).action("third", ""))
          .width(380)
          .padding(22, 20, 14)
          .radius(26)
          .border(3, "#ffffff4d"_rgb)
          .background(Fill::vertical("#4c3bd9"_rgb, "#2a1d8f"_rgb))
          .shadow(Shadow::drop(0, 20, 50, "#00000080"_rgb))
          .shadow(Shadow::inner(0, 2, 0, "#ffffff40"_rgb))
          .gap(8)
          .align(Align::Center)
          .blockInput()
          .motion(Motion::enter(Pose{0, 0.7}, 0.35, Easing{0.3, 1.4, 0.5, 1}));
  return stack(std::move(card))
      .background("#08061899"_rgb)
      .backdropBlur(3)
      .padding(16)
      .blockInput()
      .motion(Motion::enter(Pose{0}, 0.2, Easing::ease()));
}

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures_ = std::make_unique<gfx::PictureCache>(embeddedAssets());
    art_ = {pictures_->get("./art/btn-green.webp"), pictures_->get("./art/btn-blue.webp")};
    layer_.resize({600, 700});
    layer_.setRoot(panel(art_));
    layer_.setDispatcher([this](const Action& a) { pressed_.push_back(a); });
    layer_.advance(0);
    layer_.advance(1);  // the entrance is over
  }

  // The card over a backdrop of two flat halves: #204060 on the left, #c08040 on the right.
  gfx::Canvas render(double ratio = 1) {
    gfx::Canvas canvas = gfx::Canvas::image(int(600 * ratio), int(700 * ratio));
    canvas.scale(ratio, ratio);
    canvas.fillRect({0, 0, 300, 700}, gfx::Color::rgb(0x20, 0x40, 0x60));
    canvas.fillRect({300, 0, 300, 700}, gfx::Color::rgb(0xc0, 0x80, 0x40));
    layer_.draw(canvas);
    return canvas;
  }

  Rect bounds(std::string_view text) {
    const Element* e = findByText(*layer_.root(), text);
    EXPECT_NE(e, nullptr) << text;
    return e ? layer_.screenBounds(*e).value_or(Rect{}) : Rect{};
  }

  std::unique_ptr<gfx::PictureCache> pictures_;
  PanelArt art_;
  Layer layer_{kit()};
  std::vector<Action> pressed_;
};

TEST_F(Panel, StandsCentredAtItsWidth) {
  const Element* card = layer_.root() ? &layer_.root()->children()[0] : nullptr;
  ASSERT_NE(card, nullptr);
  const Rect r = layer_.screenBounds(*card).value();
  EXPECT_DOUBLE_EQ(r.width, 380);
  EXPECT_DOUBLE_EQ(r.x, (600 - 380) / 2.0);
  EXPECT_NEAR(r.y + r.height / 2, 350, 0.5);
}

TEST_F(Panel, TakesTheAvailableWidthOnANarrowWindow) {
  layer_.resize({360, 640});
  const Rect r = layer_.screenBounds(layer_.root()->children()[0]).value();
  EXPECT_DOUBLE_EQ(r.width, 360 - 2 * 16);  // the shade keeps 16 px around it
  EXPECT_DOUBLE_EQ(r.x, 16);
}

TEST_F(Panel, HoldsItsContentsInOrderEightPixelsApart) {
  const Rect title = bounds("Title"), keep = bounds("Wide button"), again = bounds("Narrow"),
             back = bounds("A link");
  const Element& column = layer_.root()->children()[0];
  std::vector<Rect> rows;
  for (const Element& k : column.children())
    rows.push_back(layer_.screenBounds(k).value());
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_NEAR(rows[i].y - rows[i - 1].bottom(), 8, 1e-9) << i;
  EXPECT_LT(title.bottom(), keep.y);
  EXPECT_LT(again.bottom(), back.y);
  // The big button fills the card's inner width: 380 less 3 px borders and 20 px sides.
  EXPECT_DOUBLE_EQ(rows[1].width, 380 - 2 * 3 - 2 * 20);
  EXPECT_DOUBLE_EQ(rows[1].height, 62);
  EXPECT_DOUBLE_EQ(rows[2].height, 56);
  EXPECT_GE(rows[2].width, 120);
  // Centred: the small button's and the link's centres are the card's.
  EXPECT_NEAR(rows[2].center().x, 300, 1e-9);
  EXPECT_NEAR(rows[3].center().x, 300, 1e-9);
  EXPECT_NEAR(rows[0].center().x, 300, 1e-9);
}

TEST_F(Panel, ButtonsCarryTheirActions) {
  struct Case {
    const char* text;
    const char* action;
  };
  for (const Case c :
       {Case{"Wide button", "first"}, Case{"Narrow", "second"}, Case{"A link", "third"}}) {
    pressed_.clear();
    EXPECT_TRUE(layer_.press(*findByText(*layer_.root(), c.text))) << c.text;
    ASSERT_EQ(pressed_.size(), 1u) << c.text;
    EXPECT_EQ(pressed_[0].name, c.action);
  }
}

TEST_F(Panel, TheShadeTakesEveryPressAndDoesNothing) {
  EXPECT_TRUE(layer_.hitTest({5, 5}));
  EXPECT_TRUE(layer_.input(PointerDown{{5, 5}}));
  EXPECT_TRUE(layer_.input(PointerUp{{5, 5}}));
  // The card's own background takes a press too, and does nothing either.
  const Rect card = layer_.screenBounds(layer_.root()->children()[0]).value();
  const Point onCard{card.x + 12, card.y + 40};
  EXPECT_TRUE(layer_.input(PointerDown{onCard}));
  layer_.input(PointerUp{onCard});
  EXPECT_TRUE(pressed_.empty());
}

TEST_F(Panel, PaintsTheCardConstants) {
  gfx::Canvas canvas = render();
  const Rect card = layer_.screenBounds(layer_.root()->children()[0]).value();
  const int left = int(card.x), top = int(card.y), bottom = int(card.bottom());
  // The shade: #08061899 over the (blurred, flat) backdrop, far from the card's shadow.
  const double a = 0x99 / 255.0;
  auto over = [a](int under, int shade) { return int(std::lround(shade * a + under * (1 - a))); };
  EXPECT_TRUE(near(pixel(canvas, 20, 20), over(0x20, 8), over(0x40, 6), over(0x60, 0x18)));
  EXPECT_TRUE(near(pixel(canvas, 580, 20), over(0xc0, 8), over(0x80, 6), over(0x40, 0x18)));
  // The gradient runs from #4c3bd9 at the top to #2a1d8f at the bottom (inside the border,
  // beside the text; the top highlight lightens the first 2 px below the border).
  const Rgb nearTop = pixel(canvas, left + 40, top + 6);
  const Rgb nearBottom = pixel(canvas, left + 40, bottom - 5);
  EXPECT_TRUE(near(nearTop, 0x4c, 0x3b, 0xd9, 8));
  EXPECT_TRUE(near(nearBottom, 0x2a, 0x1d, 0x8f, 8));
  EXPECT_GT(nearTop.b, nearBottom.b);
  // The 3 px border: white at 30 % over the gradient, lighter than just inside it.
  const Rgb border = pixel(canvas, left + 1, top + 60);
  const Rgb inside = pixel(canvas, left + 6, top + 60);
  EXPECT_GT(border.r, inside.r + 40);
  // The drop shadow falls below the card (20 px down), darker than the shade beside it.
  const Rgb below = pixel(canvas, 300, bottom + 12);
  const Rgb aside = pixel(canvas, 300, std::min(bottom + 80, 690));
  EXPECT_LT(below.r + below.g + below.b, aside.r + aside.g + aside.b);
  // The rounded corner (radius 26) leaves the corner pixel to the shade.
  const Rgb corner = pixel(canvas, left + 2, top + 2);
  EXPECT_FALSE(near(corner, 0x4c, 0x3b, 0xd9, 30));
}

TEST_F(Panel, TheShadeCoversToTheWindowsEdges) {
  // A window whose size is no multiple of the blur's reduction: the last rows and columns
  // are as opaque and as dark as the rest.
  layer_.resize({601, 703});
  for (double ratio : {1.0, 2.0}) {
    gfx::Canvas canvas = gfx::Canvas::image(int(601 * ratio), int(703 * ratio));
    canvas.clear(gfx::Color::rgb(0x20, 0x40, 0x60));
    canvas.scale(ratio, ratio);
    layer_.draw(canvas);
    const Rgb inside = pixel(canvas, int(20 * ratio), int(20 * ratio));
    for (const auto& [x, y] :
         {std::pair{canvas.pixelWidth() - 1, canvas.pixelHeight() - 1},
          std::pair{0, canvas.pixelHeight() - 1}, std::pair{canvas.pixelWidth() - 1, 0}}) {
      const Rgb edge = pixel(canvas, x, y);
      EXPECT_EQ(edge.a, 1) << ratio << " " << x << "," << y;
      EXPECT_TRUE(near(edge, inside.r, inside.g, inside.b, 2)) << ratio << " " << x << "," << y;
    }
  }
}

TEST_F(Panel, ANewCardBlursWhatLiesBeneathItNow) {
  // Drawn over a dark window, then shown again over a light one: even when told nothing beneath
  // changed, a new card does not keep the old blur.
  gfx::Canvas dark = gfx::Canvas::image(600, 700);
  dark.clear(gfx::Color::rgb(0, 0, 0));
  layer_.draw(dark, false);
  layer_.setRoot(panel(art_));
  layer_.advance(0);
  layer_.advance(1);
  gfx::Canvas light = gfx::Canvas::image(600, 700);
  light.clear(gfx::Color::rgb(255, 255, 255));
  layer_.draw(light, false);
  EXPECT_GT(pixel(light, 10, 10).r, 80);  // white beneath a 60 % shade
  EXPECT_LT(pixel(dark, 10, 10).r, 10);
}

TEST_F(Panel, RendersToAPngAtTwiceTheRatio) {
  const char* dir = std::getenv("PELLORA_UI_SHOTS");
  const std::filesystem::path out =
      std::filesystem::path(dir ? dir : ::testing::TempDir()) / "panel.png";
  gfx::Canvas canvas = render(2);
  ASSERT_TRUE(canvas.writePng(out.string()));
  const gfx::Picture png = gfx::Picture::decodePng([&] {
    std::FILE* f = std::fopen(out.string().c_str(), "rb");
    std::string bytes;
    char buf[65536];
    for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
      bytes.append(buf, n);
    if (f) std::fclose(f);
    return bytes;
  }());
  EXPECT_EQ(png.width(), 1200);
  EXPECT_EQ(png.height(), 1400);
  // The same card pixel at twice the ratio.
  const Rect card = layer_.screenBounds(layer_.root()->children()[0]).value();
  const gfx::Color c = png.pixelAt(int((card.x + 10) * 2), int((card.y + 8) * 2));
  EXPECT_NEAR(c.b, 0xd9, 10);
}

}  // namespace
}  // namespace pellora::ui
