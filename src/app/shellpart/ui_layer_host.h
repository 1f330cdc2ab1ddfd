// UiLayerHost: a panel layer of the toolkit standing in the boot's layer stack. It turns the
// window's events into the toolkit's and forwards sizing, ticking, drawing and hit testing.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "app/layers/layer.h"
#include "ui/input.h"
#include "ui/layer.h"

namespace pellora::app {

// The toolkit's form of a window event; none for events a panel never takes.
[[nodiscard]] std::optional<ui::InputEvent> toUiEvent(const InputEvent& event);

class UiLayerHost final : public Layer {
 public:
  // Given a key that no element of the layer took; true when that used it up.
  using UnclaimedKey = std::function<bool(const KeyDown&)>;

  explicit UiLayerHost(ui::Layer& layer, UnclaimedKey unclaimed = {})
      : layer_(layer), unclaimed_(std::move(unclaimed)) {}

  [[nodiscard]] int order() const override { return layer_.order(); }
  [[nodiscard]] bool visible() const override { return layer_.visible(); }
  [[nodiscard]] bool takesInput() const override { return layer_.takesInput(); }
  [[nodiscard]] bool hitTest(gfx::Point p) const override { return layer_.hitTest(p); }
  bool input(const InputEvent& event) override;
  void resize(gfx::Size window) override { layer_.resize(window); }
  void tick(double dt) override { layer_.advance(dt); }
  void draw(gfx::Canvas& canvas, gfx::Size) override { layer_.draw(canvas); }
  // A hidden layer needs no frames of its own (hiding it asks for one through its owner).
  [[nodiscard]] bool wantsFrame() const override { return layer_.visible() && layer_.wantsFrame(); }
  // The panel's own account: all of it after a change of its tree, else what moves.
  [[nodiscard]] gfx::Damage takeDamage() override;
  // A card's shade blurs what lies beneath it.
  [[nodiscard]] bool readsBeneath() const override;

  [[nodiscard]] const ui::Layer& layer() const { return layer_; }  // what it shows, for tests

 private:
  ui::Layer& layer_;
  UnclaimedKey unclaimed_;
};

}  // namespace pellora::app
