// FxLayer: the seasonal particle overlay standing in the boot's layer stack, between the
// game's cards and its modal cards. It follows the window's size and pixel ratio, runs the
// overlay's frame on every frame while particles are shown, and never takes input.
#pragma once

#include "app/frame/frame_state.h"
#include "app/layers/layer.h"
#include "meta/fx/fx_overlay.h"

namespace pellora::app {

class FxLayer final : public Layer {
 public:
  FxLayer(meta::FxOverlay& overlay, const FrameState& state);

  [[nodiscard]] int order() const override { return stacking::kParticles; }
  [[nodiscard]] bool visible() const override { return overlay_.shown(); }
  [[nodiscard]] bool takesInput() const override { return false; }
  [[nodiscard]] bool hitTest(gfx::Point) const override { return false; }
  bool input(const InputEvent&) override { return false; }
  void tick(double dt) override;
  void draw(gfx::Canvas& canvas, gfx::Size window) override;
  // Frames keep coming while particles are shown.
  [[nodiscard]] bool wantsFrame() const override { return overlay_.shown(); }
  // The particles' boxes before and after each frame.
  [[nodiscard]] gfx::Damage takeDamage() override;

  // The window's size and ratio as the frame state has them now.
  void followWindow();

  [[nodiscard]] const meta::FxOverlay& overlay() const { return overlay_; }

 private:
  meta::FxOverlay& overlay_;
  const FrameState& state_;
  double width_ = -1, height_ = -1, ratio_ = -1;
};

}  // namespace pellora::app
