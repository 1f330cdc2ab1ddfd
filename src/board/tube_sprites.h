// TubeSprites: still tubes painted once into small pictures at the surface's resolution and
// copied in on later frames.
//
// A tube at rest looks the same frame after frame, and painting its glass, gradient bands and
// outline is most of a frame's cost. A sprite is keyed on everything that shapes its pixels:
// the units, the gold mark, the tube size, the colour marks, the canvas scale and where the
// tube's bottom centre falls within a surface pixel, so a copied sprite shows what painting
// afresh would (up to the rounding of one colour step where layers blend).
#pragma once

#include <cstdint>
#include <vector>

#include "board/tube_painter.h"
#include "core/tube.h"
#include "gfx/canvas.h"
#include "gfx/geometry.h"
#include "gfx/picture.h"

namespace pellora {

class TubeSprites {
 public:
  // Marks the start of a frame: sprites not used in the previous frame may be dropped.
  void beginFrame() { ++frame_; }

  // Paints an unturned tube at `at`, from a sprite when the canvas allows it (an unturned
  // transform at full opacity), else afresh.
  void paint(gfx::Canvas& canvas, const TubeLook& look, gfx::Point at, const Tube& units,
             bool golden);

  [[nodiscard]] std::size_t size() const { return sprites_.size(); }

 private:
  struct Key {
    Tube units;
    bool golden = false;
    double phaseX = 0, phaseY = 0;  // the bottom centre's position within its surface pixel
    bool operator==(const Key&) const = default;
  };
  struct Sprite {
    Key key;
    gfx::Picture picture;
    int dx = 0, dy = 0;  // the picture's top left from the bottom centre's pixel
    std::uint64_t used = 0;
  };
  // What every sprite shares; a change empties the cache.
  struct Shared {
    double tw = 0, th = 0, scaleX = 0, scaleY = 0;
    const gfx::Color* palette = nullptr;
    const gfx::Picture* imgs = nullptr;
    bool balls = false;
    bool marks = false;
    bool operator==(const Shared&) const = default;
  };

  Sprite& make(const TubeLook& look, const Key& key);
  void makeRoom();

  Shared shared_;
  std::vector<Sprite> sprites_;
  std::uint64_t frame_ = 0;
};

}  // namespace pellora
