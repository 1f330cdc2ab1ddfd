#include "board/tube_sprites.h"

#include <algorithm>
#include <cmath>

namespace pellora {
namespace {

// Sprites kept at most: two places (at rest and lifted) for each of 16 tubes, and a few more
// for contents that changed.
constexpr std::size_t kMostSprites = 40;

// Room around the glass for the rim (3 to each side, 2 above), the outline's half width and
// the edge pixels of anti-aliasing, in logical pixels.
constexpr double kMargin = 6;

// A sprite larger than this on either side is not worth keeping; such a tube paints afresh.
constexpr double kLargestSprite = 1024;

}  // namespace

void TubeSprites::paint(gfx::Canvas& canvas, const TubeLook& look, gfx::Point at, const Tube& units,
                        bool golden) {
  const gfx::Transform m = canvas.transform();
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || canvas.globalAlpha() < 1) {
    paintTube(canvas, look, at, 0, units, golden);
    return;
  }
  const gfx::Point device = m.apply(at);
  const double spriteWidth = m.a * (look.tw + 2 * kMargin);
  const double spriteHeight = m.d * (look.th + 2 * kMargin);
  if (!std::isfinite(device.x) || !std::isfinite(device.y) || !(look.tw > 0) || !(look.th > 0) ||
      !(spriteWidth < kLargestSprite) || !(spriteHeight < kLargestSprite)) {
    paintTube(canvas, look, at, 0, units, golden);
    return;
  }
  const Shared shared{look.tw,          look.th,    m.a,       m.d, look.palette.data(),
                      look.imgs.data(), look.balls, look.marks};
  if (!(shared == shared_)) {
    sprites_.clear();
    shared_ = shared;
  }
  const double px = std::floor(device.x);
  const double py = std::floor(device.y);
  const Key key{units, golden, device.x - px, device.y - py};
  auto it = std::find_if(sprites_.begin(), sprites_.end(),
                         [&key](const Sprite& s) { return s.key == key; });
  Sprite& sprite = it != sprites_.end() ? *it : make(look, key);
  sprite.used = frame_;

  gfx::CanvasSave saved(canvas);
  canvas.resetTransform();
  canvas.drawPicture(sprite.picture,
                     {px + sprite.dx, py + sprite.dy, static_cast<double>(sprite.picture.width()),
                      static_cast<double>(sprite.picture.height())},
                     gfx::PictureQuality::Fast);
}

TubeSprites::Sprite& TubeSprites::make(const TubeLook& look, const Key& key) {
  makeRoom();
  const double sx = shared_.scaleX;
  const double sy = shared_.scaleY;
  // Whole surface pixels from the bottom centre's pixel to the sprite's corners.
  const int left = static_cast<int>(std::floor(key.phaseX - sx * (look.tw / 2 + kMargin)));
  const int right = static_cast<int>(std::ceil(key.phaseX + sx * (look.tw / 2 + kMargin)));
  const int top = static_cast<int>(std::floor(key.phaseY - sy * (look.th + kMargin)));
  const int bottom = static_cast<int>(std::ceil(key.phaseY + sy * kMargin));

  gfx::Canvas layer = gfx::Canvas::image(right - left, bottom - top);
  layer.setTransform({sx, 0, 0, sy, key.phaseX - left, key.phaseY - top});
  paintTube(layer, look, {0, 0}, 0, key.units, key.golden);
  sprites_.push_back({key, layer.toPicture(), left, top, frame_});
  return sprites_.back();
}

void TubeSprites::makeRoom() {
  if (sprites_.size() < kMostSprites) return;
  // Drop what the last frame did not use; if everything is in use, start afresh.
  const std::uint64_t recent = frame_ > 0 ? frame_ - 1 : 0;
  std::erase_if(sprites_, [recent](const Sprite& s) { return s.used < recent; });
  if (sprites_.size() >= kMostSprites) sprites_.clear();
}

}  // namespace pellora
