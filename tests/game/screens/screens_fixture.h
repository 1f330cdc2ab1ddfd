// What the screens' tests share: the game's fonts and pictures (loaded once per program), a
// layer that shows one screen at a window size with every motion settled, and readers for
// what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_store.h"
#include "game/screens/screen_context.h"
#include "gfx/picture_cache.h"
#include "gfx/text.h"
#include "ui/layer.h"
#include "ui/query.h"
#include "ui/toolkit.h"

namespace pellora::game::screens::testing {

struct Shared {
  std::unique_ptr<gfx::TextEngine> engine = gfx::TextEngine::create(embeddedAssets());
  ui::Toolkit kit{*engine};
  gfx::PictureCache pictures{embeddedAssets()};
  std::set<std::string, std::less<>> asked;  // every path a screen asked for
};

inline Shared& shared() {
  static Shared s;  // loading fonts is the slow part: once per test program
  return s;
}

// Pictures from the embedded art, remembering what was asked for.
inline ScreenContext context(std::string separator = ",") {
  ScreenContext ctx;
  ctx.picture = [](std::string_view path) {
    shared().asked.emplace(path);
    return shared().pictures.get(path);
  };
  ctx.thousandsSeparator = std::move(separator);
  return ctx;
}

// One screen on a layer of a window's size, its entrances over, recording what it runs.
class Shown {
 public:
  explicit Shown(ui::Element root, ui::Size window = {1100, 800}) {
    layer_.resize(window);
    layer_.setDispatcher([this](const ui::Action& a) { pressed.push_back(a); });
    show(std::move(root));
  }

  // Replaces the screen (as a rebuild does) and lets `seconds` pass.
  void show(ui::Element root, double seconds = 2) {
    layer_.setRoot(std::move(root));
    layer_.advance(0);
    layer_.advance(seconds);
  }

  [[nodiscard]] const ui::Element& root() const { return *layer_.root(); }
  [[nodiscard]] ui::Layer& layer() { return layer_; }

  [[nodiscard]] const ui::Element* byText(std::string_view text) const {
    return ui::findByText(root(), text);
  }
  [[nodiscard]] const ui::Element* byName(std::string_view name) const {
    return ui::findByName(root(), name);
  }
  [[nodiscard]] ui::Rect bounds(const ui::Element& e) const {
    return layer_.screenBounds(e).value_or(ui::Rect{});
  }
  [[nodiscard]] ui::Rect bounds(std::string_view name) const {
    const ui::Element* e = byName(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? bounds(*e) : ui::Rect{};
  }

  // Every text of the screen in order.
  [[nodiscard]] std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const ui::Element* e :
         ui::findAll(root(), [](const ui::Element& e) { return e.kind() == ui::Kind::Text; }))
      out.push_back(e->text());
    return out;
  }

  // Presses the element showing `text` (or the one with the accessible name) through the
  // layer's hit testing; returns the actions it ran.
  std::vector<ui::Action> pressText(std::string_view text) {
    return pressElement(byText(text), text);
  }
  std::vector<ui::Action> pressLabel(std::string_view label) {
    return pressElement(ui::findByLabel(root(), label), label);
  }
  std::vector<ui::Action> pressElement(const ui::Element* e, std::string_view what = {}) {
    pressed.clear();
    EXPECT_NE(e, nullptr) << what;
    if (e) layer_.press(*e);
    return pressed;
  }

  std::vector<ui::Action> pressed;

 private:
  ui::Layer layer_{shared().kit};
};

}  // namespace pellora::game::screens::testing
