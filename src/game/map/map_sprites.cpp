/*
 * Draws each piece once into a small picture at the surface's resolution, then copies it to whole
 * device pixels. A pen reads the canvas' transform and clip when it is built, so both must be set
 * before that. On a pixel grid it looks the sprite up by key and ratio, and finding or making one
 * stamps it with the frame number. endFrame() evicts by that stamp, so it belongs after the
 * frame's last piece.
 */
#include "game/map/map_sprites.h"

#include <cmath>

namespace pellora::map {

// The ratio is compared exactly, and a change destroys every sprite, so a pointer from find() must
// not be kept across a call with another ratio.
void SpriteCache::useRatio(double ratio) {
  if (ratio == ratio_) return;
  entries_.clear();
  ratio_ = ratio;
}

const Sprite* SpriteCache::find(std::string_view key, double ratio) {
  useRatio(ratio);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.usedIn = frame_;
  return &it->second.sprite;
}

const Sprite& SpriteCache::make(std::string_view key, double ratio, gfx::Rect bounds,
                                const PiecePainter& paint) {
  useRatio(ratio);
  // One spare pixel on every side for antialiasing; the anchor on a whole pixel.
  const int anchorX = static_cast<int>(std::ceil(-bounds.x * ratio)) + 1;
  const int anchorY = static_cast<int>(std::ceil(-bounds.y * ratio)) + 1;
  // With bounds from -10 to 10 at ratio 1.5 the anchor falls on pixel 15 + 1 = 16 and the picture
  // is 16 + 15 + 1 = 32 wide.
  const int width = anchorX + static_cast<int>(std::ceil(bounds.right() * ratio)) + 1;
  const int height = anchorY + static_cast<int>(std::ceil(bounds.bottom() * ratio)) + 1;
  gfx::Canvas canvas = gfx::Canvas::image(width, height);
  canvas.translate(anchorX, anchorY);
  canvas.scale(ratio, ratio);
  paint(canvas);

  Entry& entry = entries_[std::string(key)];
  entry.sprite = Sprite{canvas.toPicture(), anchorX, anchorY};
  entry.usedIn = frame_;
  return entry.sprite;
}

// The eviction runs before the count moves on, because this frame's stamps equal frame_ only until
// then.
void SpriteCache::endFrame(bool whole) {
  if (whole && entries_.size() > kKeep)
    std::erase_if(entries_, [this](const auto& item) { return item.second.usedIn != frame_; });
  ++frame_;
}

std::optional<PixelGrid> pixelGrid(const gfx::Canvas& canvas) {
  const gfx::Transform t = canvas.transform();
  if (t.b != 0 || t.c != 0 || t.a != t.d || !(t.a > 0) || !std::isfinite(t.a)) return std::nullopt;
  return PixelGrid{t.a, t.e, t.f};
}

SpritePen::SpritePen(gfx::Canvas& canvas, SpriteCache& cache)
    : canvas_(canvas), cache_(cache), grid_(pixelGrid(canvas)), clip_(canvas.deviceClipBox()) {}

bool SpritePen::visible(gfx::Rect box) {
  if (!grid_) return true;
  // Two pixels more on every side: a sprite has a spare pixel around its bounds and lands on
  // the nearest whole pixel.
  constexpr double kSpare = 2;
  const gfx::Point from = grid_->device({box.x, box.y});
  const gfx::Point to = grid_->device({box.right(), box.bottom()});
  const bool shows = from.x - kSpare < clip_.right() && to.x + kSpare > clip_.x &&
                     from.y - kSpare < clip_.bottom() && to.y + kSpare > clip_.y;
  skipped_ = skipped_ || !shows;
  return shows;
}

// A hidden sprite still gives true, as the caller has nothing left to do for it, and the lookup
// still stamps it as used.
bool SpritePen::cachedPiece(std::string_view key, gfx::Point at) {
  if (!grid_) return false;
  const Sprite* sprite = cache_.find(key, grid_->ratio);
  if (sprite == nullptr) return false;
  const gfx::Point d = grid_->device(at);
  const gfx::Rect box{std::round(d.x) - sprite->anchorX, std::round(d.y) - sprite->anchorY,
                      static_cast<double>(sprite->picture.width()),
                      static_cast<double>(sprite->picture.height())};
  if (box.intersects(clip_)) {
    blit(*sprite, at);
  } else {
    skipped_ = true;
  }
  return true;
}

void SpritePen::direct(gfx::Point at, const PiecePainter& paint) {
  gfx::CanvasSave saved(canvas_);
  canvas_.translate(at.x, at.y);
  paint(canvas_);
}

void SpritePen::blit(const Sprite& sprite, gfx::Point at) {
  const gfx::Point d = grid_->device(at);
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
  const double x = std::round(d.x) - sprite.anchorX;
  const double y = std::round(d.y) - sprite.anchorY;
  const double w = sprite.picture.width();
  const double h = sprite.picture.height();
  // Wholly off the surface: nothing to copy.
  if (x >= canvas_.pixelWidth() || y >= canvas_.pixelHeight() || x + w <= 0 || y + h <= 0) return;
  gfx::CanvasSave saved(canvas_);
  // The position is already in device pixels; under the canvas' own transform it would be scaled
  // and moved a second time.
  canvas_.resetTransform();
  canvas_.drawPicture(sprite.picture, {x, y, w, h}, gfx::PictureQuality::Fast);
}

}  // namespace pellora::map
