// Layer: one full-window sheet of the screen above the drawing surface (head-up display,
// cards, particles, hub panels, toasts, splash, notice). The frame loop draws the visible
// layers bottom first by their stacking order and offers input to them top first.
#pragma once

#include <optional>
#include <vector>

#include "config/screen.h"
#include "gfx/canvas.h"
#include "gfx/damage.h"
#include "gfx/geometry.h"
#include "platform/input/input_event.h"

namespace pellora::app {

class Layer {
 public:
  virtual ~Layer() = default;

  // Higher is drawn later and offered input first. May change while the game runs.
  [[nodiscard]] virtual int order() const = 0;
  [[nodiscard]] virtual bool visible() const = 0;
  // Whether the layer takes input at all just now (a toast never does, a shown card does).
  [[nodiscard]] virtual bool takesInput() const = 0;
  // Whether the point (logical pixels) falls on something of the layer that takes input.
  [[nodiscard]] virtual bool hitTest(gfx::Point p) const = 0;
  // An event the layer claimed by hitTest (or a key while it takes input). Returns whether it
  // used it; an unused event goes on to the layers below and then the drawing surface.
  virtual bool input(const InputEvent& event) = 0;

  // The window's inner size in logical pixels: when the layer joins a stack that knows it,
  // and whenever it changes. Layers that lay themselves out by it do so here, not in draw.
  virtual void resize(gfx::Size /*window*/) {}

  // A frame first advances every layer, then paints the visible ones.
  // Advancing: moves the layer's own animations on by `dt` seconds (capped at 0.05), once
  // per frame.
  virtual void tick(double dt) = 0;
  // Painting: draws the layer as it stands over what lies below, in logical pixels (the
  // canvas is scaled already, and may be clipped to what the frame changed). Pixels only: it may
  // run again without a tick between (a headless render does) and must then draw the same picture.
  virtual void draw(gfx::Canvas& canvas, gfx::Size window) = 0;
  // Whether the layer wants another frame: it is animating or its picture changed.
  [[nodiscard]] virtual bool wantsFrame() const = 0;
  // Whether the layer, as it stands, hides the whole window under opaque pixels: what lies
  // beneath it then need not be drawn at all.
  [[nodiscard]] virtual bool coversWindow() const { return false; }
  // Where (logical pixels) its picture changed since it was last asked, old places and new. A
  // layer that cannot tell damages everything whenever it wants a frame.
  [[nodiscard]] virtual gfx::Damage takeDamage() {
    return wantsFrame() ? gfx::Damage::everything() : gfx::Damage{};
  }
  // Whether its picture depends on the pixels beneath it beyond any box (a blurred backdrop):
  // while it is shown, any change beneath it repaints the whole window.
  [[nodiscard]] virtual bool readsBeneath() const { return false; }

  // Whether the layer is small pictures moving over a scene that mostly stands still (the
  // falling particles). While it is shown, the frame keeps what lies beneath it as one picture
  // and, where only these pictures moved, puts their old boxes back from that picture and
  // draws the layer and those above it there, painting nothing beneath again.
  [[nodiscard]] virtual bool overStillScene() const { return false; }
  // Such a layer's changes: every box its pictures left or entered since it was last asked
  // (logical pixels), each kept apart (a damage of many boxes would become their bounds).
  [[nodiscard]] virtual std::vector<gfx::Rect> takeBoxes() { return {}; }
};

}  // namespace pellora::app
