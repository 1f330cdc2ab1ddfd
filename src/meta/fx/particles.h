// The falling particles of the seasonal overlay: how many a window holds, how one is made
// and how they move on. Kinds are the `particles` names of the seasons file ("snow",
// "petals", "sunbeams", "leaves", "bats", "lanterns", "stars", "confetti"); "none" shows
// nothing. Random numbers come from the caller, uniform in [0, 1).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/palette.h"

namespace pellora::meta {

inline constexpr int kMaxParticles = 46;
inline constexpr double kSpriteSize = 48;  // a sprite's side, in window units
inline constexpr double kMotifSize = 20;   // the motif's size inside its sprite
inline constexpr double kMaxStep = 0.05;   // seconds: a stalled window does not throw them far
inline constexpr std::string_view kNoParticles = "none";

using UnitRandom = std::function<double()>;

struct Particle {
  double x = 0, y = 0;     // centre, window units
  double vx = 0, vy = 0;   // units per second
  double r = 0;            // half the drawn size
  double rot = 0, vr = 0;  // radians, radians per second
  int k = 0;               // sprite index
  double ph = 0;           // phase, seconds
  bool fresh = false;      // made this frame to replace one that left: not drawn until next
};

// Lanterns and sunbeams rise; every other kind falls.
[[nodiscard]] bool rises(std::string_view kind);

// round(min(46, w × h / 26000) × f), f 0.4 for sunbeams and 1 otherwise.
[[nodiscard]] int particleCount(std::string_view kind, double w, double h);

// The motifs of a kind's sprites, in order: snow a snowflake, petals a blossom, leaves a leaf,
// bats a bat and a pumpkin, lanterns a lantern and a star, stars a star and a crescent,
// confetti confetti and a firework, any other kind a sun.
[[nodiscard]] std::vector<std::string_view> spriteMotifs(std::string_view kind);

// The colours ("#rrggbb") each motif is drawn in, in order, and the second colour of all.
struct SpriteColours {
  std::vector<std::string> firsts;
  std::string second;  // the accent: "#e0a225" when gold, else the palette's accent
};
[[nodiscard]] SpriteColours spriteColours(std::string_view kind, const Palette& palette, bool gold);

// A new particle of `kind` in a w × h window. An initial one stands anywhere; a later one
// enters at the bottom edge (rising kinds) or the top edge (falling kinds).
[[nodiscard]] Particle spawnParticle(std::string_view kind, double w, double h, bool initial,
                                     int sprites, const UnitRandom& random);

// Whether a particle has left the w × h window far enough to be replaced.
[[nodiscard]] bool outside(const Particle& p, double w, double h);

// Moves every particle on by dt seconds; one that left is replaced in its place by a new,
// entering particle marked fresh. Others lose their fresh mark.
void stepParticles(std::vector<Particle>& particles, std::string_view kind, double w, double h,
                   double dt, int sprites, const UnitRandom& random);

// Opacity and turn a particle is drawn with.
[[nodiscard]] double particleOpacity(std::string_view kind);
[[nodiscard]] double particleTurn(std::string_view kind, const Particle& p);

}  // namespace pellora::meta
