// LayerStack: the layers laid over the drawing surface, in stacking order. The stack does
// not own its layers: the boot, the game shell and the hub each own theirs.
#pragma once

#include <optional>
#include <vector>

#include "app/layers/layer.h"

namespace pellora::app {

class LayerStack {
 public:
  // Adds a layer once; layers of equal order keep the order they were added in. A stack that
  // knows the window's size tells the new layer at once.
  void add(Layer& layer);
  void remove(Layer& layer);
  void clear();
  [[nodiscard]] bool contains(const Layer& layer) const;

  // Visible layers, bottom first.
  [[nodiscard]] std::vector<Layer*> visibleInOrder() const;

  // Offers an event to the layers, top first; true when one of them used it (false: it goes
  // to the drawing surface). The moves and release after a press go to whoever took the
  // press, a layer or the drawing surface, as with pointer capture.
  bool dispatch(const InputEvent& event);

  // The window's new inner size, handed to every layer (and to those added later).
  void resize(gfx::Size window);
  void tick(double dt);
  // Draws the visible layers from the topmost that covers the window (or the bottom) up.
  void draw(gfx::Canvas& canvas, gfx::Size window);
  // The lowest visible layer over a still scene (Layer::overStillScene); none while there is
  // none or a layer covers the window.
  [[nodiscard]] Layer* overlay() const;
  // Draws the visible layers beneath `overlay`, bottom first; then those from it up.
  void drawBeneath(gfx::Canvas& canvas, gfx::Size window, const Layer& overlay);
  void drawFrom(gfx::Canvas& canvas, gfx::Size window, const Layer& overlay);
  // Whether a visible layer covers the whole window: the drawing surface is hidden.
  [[nodiscard]] bool covered() const;
  [[nodiscard]] bool wantsFrame() const;
  // What the shown layers changed since they were last asked; everything when a layer was
  // shown or hidden since.
  [[nodiscard]] gfx::Damage takeDamage();
  // The same, split at `overlay` (a visible layer over a still scene): what the layers beneath
  // it changed, the boxes of the overlay itself and what the layers above it changed. A layer
  // shown or hidden since changed everything, beneath and above.
  struct SplitDamage {
    gfx::Damage beneath;
    std::vector<gfx::Rect> boxes;
    gfx::Damage above;
  };
  [[nodiscard]] SplitDamage takeDamage(const Layer& overlay);
  // Whether a shown layer reads the pixels beneath it (see Layer::readsBeneath).
  [[nodiscard]] bool readsBeneath() const;

 private:
  [[nodiscard]] std::vector<Layer*> inOrder() const;
  // Whether the visible layers changed since the last call.
  bool shownChanged();

  enum class Holder { none, layer, surface };

  std::vector<Layer*> layers_;             // in the order added
  std::optional<gfx::Size> window_;        // none until the first resize
  Holder held_ = Holder::none;             // who took the pointer press still held
  Layer* captured_ = nullptr;              // the layer holding it, when a layer does
  std::vector<const Layer*> shownBefore_;  // the visible layers when damage was last taken
};

}  // namespace pellora::app
