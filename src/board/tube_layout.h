// Where the tubes stand: the layout of a row or two of tubes between the head-up bands, and
// which tube a tap hits.
#pragma once

#include <vector>

#include "gfx/geometry.h"

namespace pellora {

// The space a board lays its tubes out in, in logical pixels.
struct BoardFrame {
  double W = 0, H = 0;
  double top = 0, bottom = 0;  // bands kept free for the head-up display
  bool operator==(const BoardFrame&) const = default;
};

struct TubeLayout {
  double tw = 0, th = 0;  // every tube's width and height
  // Each tube's resting place: x of its centre line, y of its bottom.
  std::vector<gfx::Point> pos;
  bool operator==(const TubeLayout&) const = default;
};

// Rows of tubes spread over at most 620 pixels around the centre line, each tube centred in its
// row's share of the free height. Two rows from 6 tubes on in the balls look, from 8 otherwise.
[[nodiscard]] TubeLayout placeTubes(int count, bool balls, const BoardFrame& frame);

// The tube hit by a tap at `p`, or -1. Boxes reach one tube width above a tube's top and 0.4
// below its bottom, 0.85 tube widths either side; the last box hit wins. Only the first
// `tubes` places count (places left over from a bigger board are never hit).
[[nodiscard]] int hitTube(const TubeLayout& layout, int tubes, gfx::Point p);

}  // namespace pellora
