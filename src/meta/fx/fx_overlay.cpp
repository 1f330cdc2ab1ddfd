#include "meta/fx/fx_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "meta/art/motif.h"
#include "meta/art/tile.h"

namespace pellora::meta {
namespace {

constexpr int kSpriteLevels = 3;  // 48, 24 and 12 units
constexpr double kMaxRatio = 2;

UnitRandom ownRandom() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// The motif on a clear square of `side` units around it, at `ratio`; the motif's centre is
// the square's centre.
gfx::Picture paintSprite(std::string_view motif, gfx::Color first, gfx::Color second, double side,
                         double ratio) {
  const int pixels = std::max(1, static_cast<int>(std::lround(side * ratio)));
  gfx::Canvas canvas = gfx::Canvas::image(pixels, pixels);
  canvas.scale(ratio, ratio);
  drawMotif(canvas, motif, side / 2, side / 2, kMotifSize, first, second);
  return canvas.toPicture();
}

// Half the side of the square around the picture's centre that holds every pixel that is
// not clear, in the picture's own units (`unit` pixels each), at least one unit.
double paintedHalf(const gfx::Picture& picture, double unit) {
  const int w = picture.width(), h = picture.height();
  // Every pixel's alpha straight from the picture's memory (Picture::pixelAt per pixel would
  // unpremultiply each and cost far more).
  cairo_surface_t* surface = picture.native();
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  double reach = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      reach = std::max({reach, std::abs(x + 0.5 - w / 2.0), std::abs(y + 0.5 - h / 2.0)});
    }
  }
  return std::min(kSpriteSize / 2, std::ceil(reach / unit + 1));
}

}  // namespace

gfx::Rect particleBox(const Particle& p) {
  // The sprite's square turned any way fits in its circumscribed square; one unit more for
  // the edge pixels' smoothing.
  const double half = p.r * std::numbers::sqrt2 + 1;
  return {std::floor(p.x - half), std::floor(p.y - half), std::ceil(2 * half) + 1,
          std::ceil(2 * half) + 1};
}

FxOverlay::FxOverlay(const Clock& clock, bool reduceMotion, UnitRandom random)
    : clock_(clock), reduce_(reduceMotion), random_(random ? std::move(random) : ownRandom()) {
  last_ = clock_.now();
}

void FxOverlay::set(std::string_view kind, const Palette& palette, std::string_view, bool gold) {
  kind_ = reduce_ ? std::string(kNoParticles) : std::string(kind);
  if (kind_.empty()) kind_ = std::string(kNoParticles);
  palette_ = palette;
  gold_ = gold;
  particles_.clear();
  sprites_.clear();
  damage_.insert(damage_.end(), drawn_.begin(), drawn_.end());
  drawn_.clear();
  if (!shown()) return;
  drawSprites();
  spawnInitial();
  last_ = clock_.now();
}

void FxOverlay::drawSprites() {
  sprites_.clear();
  const SpriteColours colours = spriteColours(kind_, palette_, gold_);
  const gfx::Color second = paletteColor(colours.second);
  for (std::string_view motif : spriteMotifs(kind_)) {
    for (const std::string& first : colours.firsts) {
      Sprite sprite;
      sprite.whole = paintSprite(motif, paletteColor(first), second, kSpriteSize, ratio_);
      sprite.half = paintedHalf(sprite.whole, ratio_);
      // Level L shows the motif's square at 1 / 2^L of its size: the motif drawn smaller.
      double scale = 1;
      for (int level = 0; level < kSpriteLevels; ++level, scale /= 2) {
        const double side = 2 * sprite.half;
        const int pixels = std::max(1, static_cast<int>(std::lround(side * ratio_ * scale)));
        gfx::Canvas canvas = gfx::Canvas::image(pixels, pixels);
        canvas.scale(pixels / side, pixels / side);
        drawMotif(canvas, motif, sprite.half, sprite.half, kMotifSize, paletteColor(first), second);
        sprite.levels.push_back(canvas.toPicture());
      }
      sprites_.push_back(std::move(sprite));
    }
  }
}

void FxOverlay::resize(double width, double height) {
  const bool hadNoRoom = width_ * height_ <= 0;
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  // Particles stay where they are; but a kind set while the window had no size yet made
  // none, and gets its particles now.
  if (shown() && hadNoRoom && particles_.empty()) spawnInitial();
}

void FxOverlay::spawnInitial() {
  const int count = particleCount(kind_, width_, height_);
  particles_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    particles_.push_back(spawnParticle(kind_, width_, height_, true, spriteCount(), random_));
  }
  noteDrawnBoxes();
}

void FxOverlay::setPixelRatio(double ratio) {
  const double wanted = std::clamp(std::isfinite(ratio) ? ratio : 1.0, 1.0, kMaxRatio);
  if (wanted == ratio_) return;
  ratio_ = wanted;
  if (shown()) drawSprites();
}

void FxOverlay::setWindowVisible(bool visible) {
  if (visible && !windowVisible_) last_ = clock_.now();
  windowVisible_ = visible;
}

void FxOverlay::frame() {
  const Millis now = clock_.now();
  const double dt = std::clamp(static_cast<double>(now - last_) / 1000.0, 0.0, kMaxStep);
  last_ = now;
  if (!shown() || !windowVisible_) return;
  stepParticles(particles_, kind_, width_, height_, dt, spriteCount(), random_);
  damage_.insert(damage_.end(), drawn_.begin(), drawn_.end());
  noteDrawnBoxes();
}

gfx::Rect FxOverlay::boxOf(const Particle& p) const {
  if (sprites_.empty()) return particleBox(p);
  const Sprite& s = sprites_[static_cast<std::size_t>(std::clamp(p.k, 0, spriteCount() - 1))];
  // The motif's square is half × 2r / 48 units from the centre; turned, √2 times that.
  const double reach = p.r * (s.half / (kSpriteSize / 2)) * std::numbers::sqrt2 + 1;
  return {std::floor(p.x - reach), std::floor(p.y - reach), std::ceil(2 * reach) + 1,
          std::ceil(2 * reach) + 1};
}

void FxOverlay::noteDrawnBoxes() {
  drawn_.clear();
  for (const Particle& p : particles_) {
    if (!p.fresh) drawn_.push_back(boxOf(p));
  }
  damage_.insert(damage_.end(), drawn_.begin(), drawn_.end());
}

void FxOverlay::draw(gfx::Canvas& canvas) const {
  if (!shown() || sprites_.empty()) return;
  const double opacity = particleOpacity(kind_) * canvas.globalAlpha();
  for (const Particle& p : particles_) {
    if (p.fresh) continue;
    const Sprite& sprite =
        sprites_[static_cast<std::size_t>(std::clamp(p.k, 0, spriteCount() - 1))];
    // The smallest picture at least as large as the particle is drawn.
    const double size = 2 * p.r;
    std::size_t level = 0;
    for (double side = kSpriteSize; level + 1 < sprite.levels.size() && side / 2 >= size;
         side /= 2) {
      ++level;
    }
    const gfx::Picture& picture = sprite.levels[level];
    // The motif's square, `half` of the sprite's 24 units around the centre, drawn to scale.
    const double shown = size * sprite.half / kSpriteSize * 2;
    const double pixels = picture.width();
    gfx::CanvasSave saved(canvas);
    canvas.setGlobalAlpha(opacity);
    canvas.translate(p.x, p.y);
    canvas.rotate(particleTurn(kind_, p));
    canvas.scale(shown / pixels, shown / pixels);
    canvas.translate(-pixels / 2, -pixels / 2);
    canvas.drawSprite(picture);
  }
}

std::vector<gfx::Rect> FxOverlay::takeDamage() {
  std::vector<gfx::Rect> taken;
  taken.swap(damage_);
  return taken;
}

}  // namespace pellora::meta
