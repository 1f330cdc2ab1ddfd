// FxOverlay: the seasonal particles falling (or rising) over the whole window, above the map,
// the board and the head-up display and below the hub's panels. It never takes input. The
// hub owns one and tells it what to show (`set`); the frame loop runs `frame` every display
// frame while something is shown and draws it with `draw`.
//
// The sprites are drawn once per `set` (48 × 48 window units each, at the pixel ratio in
// use); a frame only moves the particles and places those pictures, at most 46 of them.
// With the player's preference to reduce motion (read once, by the caller, when the overlay
// is made) nothing is ever shown.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/geometry.h"
#include "gfx/picture.h"
#include "meta/fx/particles.h"
#include "meta/palette.h"
#include "platform/time/clock.h"

namespace pellora::meta {

class FxOverlay {
 public:
  // `random` is uniform in [0, 1); none: a generator of the overlay's own.
  FxOverlay(const Clock& clock, bool reduceMotion, UnitRandom random = {});

  // Shows `kind` in `palette` (the golden colours when `gold`), replacing every particle; the
  // kind "none" (and any kind while reducing motion) hides the overlay. The motif is not
  // used: the kind decides the motifs.
  void set(std::string_view kind, const Palette& palette, std::string_view motif = {},
           bool gold = false);
  // The window's size in window units; the particles stay where they are (a kind set before
  // the window had a size gets its particles now).
  void resize(double width, double height);
  // The device pixel ratio the sprites are drawn at (at most 2); they are drawn again when
  // it changes while something is shown.
  void setPixelRatio(double ratio);
  // The window was hidden or minimised (false) or shown again (true). Hidden, frames move
  // nothing; shown again, the next frame steps from now, so nothing jumps.
  void setWindowVisible(bool visible);

  // The frame callback: moves every particle on to the clock's now (at most 0.05 s).
  void frame();
  // Draws the particles of the last frame; the canvas maps window units.
  void draw(gfx::Canvas& canvas) const;

  [[nodiscard]] bool shown() const { return kind_ != kNoParticles; }
  [[nodiscard]] bool reducingMotion() const { return reduce_; }
  [[nodiscard]] const std::string& kind() const { return kind_; }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
  // One picture per motif and colour, at full size; `spriteCount` of them.
  [[nodiscard]] int spriteCount() const { return static_cast<int>(sprites_.size()); }
  [[nodiscard]] const gfx::Picture& sprite(int k) const { return sprites_[k].whole; }
  [[nodiscard]] double width() const { return width_; }
  [[nodiscard]] double height() const { return height_; }

  // What changed on screen since the last call, in window units: where particles were drawn
  // before and where they are drawn now. Empty when nothing moved.
  [[nodiscard]] std::vector<gfx::Rect> takeDamage();

 private:
  void drawSprites();
  void spawnInitial();
  void noteDrawnBoxes();
  [[nodiscard]] gfx::Rect boxOf(const Particle& p) const;

  const Clock& clock_;
  bool reduce_;
  UnitRandom random_;
  std::string kind_{kNoParticles};
  Palette palette_;
  bool gold_ = false;
  double width_ = 0, height_ = 0;
  double ratio_ = 1;
  bool windowVisible_ = true;
  Millis last_ = 0;
  // A sprite: the whole 48 × 48 picture, and the square around its motif (the rest is clear)
  // at 48, 24 and 12 units, so that a small particle is drawn from a picture at most twice its
  // size (bilinear sampling stays clean) and only the motif's pixels are touched.
  struct Sprite {
    gfx::Picture whole;
    std::vector<gfx::Picture> levels;
    double half = kSpriteSize / 2;  // of the motif's square, in sprite units
  };
  std::vector<Sprite> sprites_;
  std::vector<Particle> particles_;
  std::vector<gfx::Rect> drawn_;   // the boxes of the particles as last drawn
  std::vector<gfx::Rect> damage_;  // changed since takeDamage
};

// The box a particle covers when drawn (its whole sprite turned any way), in window units.
// The overlay reports smaller boxes where a sprite's motif leaves its edges clear.
[[nodiscard]] gfx::Rect particleBox(const Particle& p);

}  // namespace pellora::meta
