/*
 * Rules for the overlay's particles, written as free functions that keep no state: the kind's name
 * picks the branch and the caller supplies the random numbers. The overlay fills its list with
 * spawnParticle, then calls stepParticles on each visible frame, which moves every particle and
 * respawns those that outside reports as gone. Opacity and turn are worked out at drawing time. A
 * kind that no branch names takes the defaults: it falls, as a sun, at opacity 0.8.
 */
#include "meta/fx/particles.h"

#include <algorithm>
#include <cmath>

namespace pellora::meta {
namespace {

constexpr double kAreaPerParticle = 26000;
constexpr double kSunbeamShare = 0.4;
constexpr std::string_view kGoldLight = "#ffe48a";
constexpr std::string_view kGoldAccent = "#e0a225";

}  // namespace

bool rises(std::string_view kind) {
  return kind == "lanterns" || kind == "sunbeams";
}

int particleCount(std::string_view kind, double w, double h) {
  const double share = kind == "sunbeams" ? kSunbeamShare : 1.0;
  // The cap applies before the share, so sunbeams stop at 18 (46 × 0.4 rounded), not 46. A 1280 ×
  // 720 window gives 921600 / 26000 = 35.4, so 35 particles, or 14 sunbeams.
  const double count = std::min<double>(kMaxParticles, std::max(0.0, w * h) / kAreaPerParticle);
  return static_cast<int>(std::lround(count * share));
}

std::vector<std::string_view> spriteMotifs(std::string_view kind) {
  if (kind == "snow") return {"snowflake"};
  if (kind == "petals") return {"blossom"};
  if (kind == "leaves") return {"leaf"};
  if (kind == "bats") return {"bat", "pumpkin"};
  if (kind == "lanterns") return {"lantern", "star"};
  if (kind == "stars") return {"star", "crescent"};
  if (kind == "confetti") return {"confetti", "firework"};
  return {"sun"};
}

SpriteColours spriteColours(std::string_view kind, const Palette& palette, bool gold) {
  const std::string light = gold ? std::string(kGoldLight) : palette.light;
  const std::string accent = gold ? std::string(kGoldAccent) : palette.accent;
  if (kind == "leaves") return {{palette.base, palette.accent, "#e8b030"}, accent};
  if (kind == "confetti") return {{palette.accent, palette.glow, palette.base, "#7ee0a8"}, accent};
  if (kind == "bats") return {{"#1a1024", palette.base}, accent};
  return {{light, accent}, accent};
}

Particle spawnParticle(std::string_view kind, double w, double h, bool initial, int sprites,
                       const UnitRandom& random) {
  Particle p;
  if (kind == "snow") {
    p.r = 4 + 7 * random();
  } else if (kind == "lanterns") {
    p.r = 9 + 8 * random();
  } else if (kind == "bats") {
    p.r = 8 + 8 * random();
  } else if (kind == "sunbeams") {
    p.r = 10 + 14 * random();
  } else {
    p.r = 6 + 7 * random();
  }
  const bool up = rises(kind);
  p.x = random() * w;
  // A later particle starts 20 units past the edge, still inside the limits of outside (-40 and h
  // + 30); starting beyond them would get it replaced again before it was seen.
  p.y = initial ? random() * h : (up ? h + 20 : -20);
  const bool bats = kind == "bats";
  p.vx = (random() - 0.5) * (bats ? 60 : 18);
  if (bats) {
    p.vy = 10;
  } else {
    const double speed = 18 + 30 * random();
    p.vy = up ? -speed : speed;
  }
  p.rot = 6 * random();
  p.vr = (random() - 0.5) * 1.5;
  const int count = std::max(1, sprites);
  // With two sprites a draw of 0.7 gives 1.4, cut to sprite 1. The clamp keeps the index valid
  // even if the source returns exactly 1.
  p.k = std::clamp(static_cast<int>(random() * count), 0, count - 1);
  p.ph = 6 * random();
  return p;
}

bool outside(const Particle& p, double w, double h) {
  return p.y > h + 30 || p.y < -40 || p.x < -40 || p.x > w + 40;
}

void stepParticles(std::vector<Particle>& particles, std::string_view kind, double w, double h,
                   double dt, int sprites, const UnitRandom& random) {
  for (Particle& p : particles) {
    p.ph += dt;
    p.x += (p.vx + std::sin(1.3 * p.ph) * 12) * dt;
    p.y += p.vy * dt;
    p.rot += p.vr * dt;
    if (outside(p, w, h)) {
      p = spawnParticle(kind, w, h, false, sprites, random);
      p.fresh = true;
    } else {
      p.fresh = false;
    }
  }
}

double particleOpacity(std::string_view kind) {
  if (kind == "sunbeams") return 0.22;
  if (kind == "lanterns") return 0.75;
  return 0.8;
}

double particleTurn(std::string_view kind, const Particle& p) {
  if (kind == "lanterns" || kind == "bats") return std::sin(p.ph) * 0.2;
  return p.rot;
}

}  // namespace pellora::meta
