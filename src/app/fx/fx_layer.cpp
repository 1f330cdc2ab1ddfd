#include "app/fx/fx_layer.h"

namespace pellora::app {

FxLayer::FxLayer(meta::FxOverlay& overlay, const FrameState& state)
    : overlay_(overlay), state_(state) {
  followWindow();
}

void FxLayer::followWindow() {
  if (state_.width != width_ || state_.height != height_) {
    width_ = state_.width;
    height_ = state_.height;
    overlay_.resize(width_, height_);
  }
  if (state_.ratio != ratio_) {
    ratio_ = state_.ratio;
    overlay_.setPixelRatio(ratio_);
  }
}

void FxLayer::tick(double) {
  // The overlay keeps its own time stamps: its step is the clock's, capped at 0.05 s.
  followWindow();
  overlay_.frame();
}

void FxLayer::draw(gfx::Canvas& canvas, gfx::Size) {
  overlay_.draw(canvas);
}

}  // namespace pellora::app
