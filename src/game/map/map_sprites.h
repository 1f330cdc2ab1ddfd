// The map's recurring pieces (nodes, ground patches, props, path dots) drawn once into small
// pictures at the surface's resolution and then copied to whole device pixels each frame: a
// copy without scaling is many times cheaper than drawing shapes, text and shrunk pictures.
//
//   Sprite        a picture and the device pixel its anchor point falls on
//   SpriteCache   sprites by name for one device pixel ratio, the unused ones evicted
//   PixelGrid     how logical pixels map to the surface's pixels, when that is a plain scale
//   SpritePen     draws a piece through the cache, or directly when there is no pixel grid
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/canvas.h"
#include "gfx/geometry.h"
#include "gfx/picture.h"

namespace pellora::map {

struct Sprite {
  gfx::Picture picture;
  int anchorX = 0, anchorY = 0;  // the anchor's pixel, from the picture's top left
};

// Paints a piece in logical pixels around its anchor at (0, 0).
using PiecePainter = std::function<void(gfx::Canvas&)>;

class SpriteCache {
 public:
  // Keeps at most about this many sprites between frames; a map frame uses about 70, and the
  // current node has 5 steps of its pulse.
  static constexpr std::size_t kKeep = 112;

  // The sprite of `key` made at `ratio` device pixels per logical pixel; none when it has not
  // been made. A new ratio drops every sprite.
  [[nodiscard]] const Sprite* find(std::string_view key, double ratio);
  // Makes the sprite of `key` at `ratio`; `paint` must stay within `bounds` (logical pixels
  // around the anchor).
  const Sprite& make(std::string_view key, double ratio, gfx::Rect bounds,
                     const PiecePainter& paint);
  // Ends a frame: past kKeep sprites, those not used in this frame go; when the frame drew
  // only part of the map (`whole` false), none go.
  void endFrame(bool whole = true);

  void clear() { entries_.clear(); }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] double ratio() const { return ratio_; }

 private:
  struct Entry {
    Sprite sprite;
    std::uint64_t usedIn = 0;  // the frame that last used it
  };
  std::map<std::string, Entry, std::less<>> entries_;
  double ratio_ = 0;
  std::uint64_t frame_ = 0;

  void useRatio(double ratio);
};

// The canvas' transform when it only scales both axes alike (by `ratio`, more than 0) and
// moves; sprites line up with the surface's pixels only then.
struct PixelGrid {
  double ratio = 1;
  double dx = 0, dy = 0;  // where logical (0, 0) falls, in device pixels
  [[nodiscard]] gfx::Point device(gfx::Point p) const {
    return {p.x * ratio + dx, p.y * ratio + dy};
  }
};
[[nodiscard]] std::optional<PixelGrid> pixelGrid(const gfx::Canvas& canvas);

class SpritePen {
 public:
  SpritePen(gfx::Canvas& canvas, SpriteCache& cache);

  // Draws the piece named `key` with its anchor at `at` (logical pixels): a cached copy when
  // the canvas is on a pixel grid (the anchor rounded to the nearest device pixel), otherwise
  // painted in place. The same key must always paint the same thing.
  template <class Paint>
  void piece(std::string_view key, gfx::Rect bounds, gfx::Point at, Paint&& paint) {
    if (!grid_) {
      direct(at, paint);
      return;
    }
    if (!visible({at.x + bounds.x, at.y + bounds.y, bounds.width, bounds.height})) return;
    const Sprite* sprite = cache_.find(key, grid_->ratio);
    if (!sprite) sprite = &cache_.make(key, grid_->ratio, bounds, paint);
    blit(*sprite, at);
  }

  // Draws the piece named `key` with its anchor at `at` when its sprite is already made, as
  // piece() would; false when it is not (off the pixel grid, always), and the caller then
  // gives piece() its bounds. For pieces whose bounds cost something to work out.
  bool cachedPiece(std::string_view key, gfx::Point at);

  // Whether anything drawn inside `box` (logical pixels) can show through the canvas' clip;
  // a frame that repaints only what changed skips the rest. Always true off the pixel grid.
  [[nodiscard]] bool visible(gfx::Rect box);
  // Whether this pen skipped any piece as hidden: such a frame did not use every sprite it
  // would have, so it must not evict the others.
  [[nodiscard]] bool skippedAny() const { return skipped_; }

  [[nodiscard]] const std::optional<PixelGrid>& grid() const { return grid_; }
  [[nodiscard]] const gfx::Rect& clip() const { return clip_; }  // device pixels
  [[nodiscard]] gfx::Canvas& canvas() { return canvas_; }

 private:
  void direct(gfx::Point at, const PiecePainter& paint);
  void blit(const Sprite& sprite, gfx::Point at);

  gfx::Canvas& canvas_;
  SpriteCache& cache_;
  std::optional<PixelGrid> grid_;
  gfx::Rect clip_;  // the canvas' clip, in device pixels
  bool skipped_ = false;
};

}  // namespace pellora::map
