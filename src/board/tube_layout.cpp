/*
 * Sizes and places the tubes for a frame, then tests taps against those same places. Width gives a
 * first tube size, the free height may shrink it, and the rows are placed last.
 */
#include "board/tube_layout.h"

#include <algorithm>
#include <cmath>

namespace pellora {

TubeLayout placeTubes(int count, bool balls, const BoardFrame& frame) {
  TubeLayout layout;
  if (count <= 0) return layout;
  const int rows = count > (balls ? 5 : 7) ? 2 : 1;
  // Rounded up, so the first row takes the odd tube: 9 tubes stand as 5 and 4.
  const int perRow = (count + rows - 1) / rows;
  const double rowWidth = std::min(frame.W - 20, 620.0);
  const double freeHeight = frame.H - frame.top - frame.bottom - 40;
  double tw = std::min(rowWidth / perRow * 0.62, 64.0);
  // A window too small for any tube leaves them all without size (never drawn, never hit).
  const double th = std::max(0.0, std::min(tw * 3.6, freeHeight / rows * 0.78));
  // Narrows the tube only when height is the limit; at the full th = 3.6 tw this bound is 1.125
  // tw.
  tw = std::max(0.0, std::min(tw, th / 3.2));
  const double rowHeight = freeHeight / rows;
  const double pitch = rowWidth / perRow;

  layout.tw = tw;
  layout.th = th;
  layout.pos.reserve(count);
  for (int k = 0; k < count; ++k) {
    const int row = k / perRow;
    const int column = k % perRow;
    // The last row is centred by its own count, at the same pitch as a full one.
    const int inRow = row == rows - 1 ? count - perRow * (rows - 1) : perRow;
    const double x = frame.W / 2 + (column - (inRow - 1) / 2.0) * pitch;
    const double y = frame.top + 30 + rowHeight * row + (rowHeight - th) / 2 + th;
    layout.pos.push_back({x, y});
  }
  return layout;
}

int hitTube(const TubeLayout& layout, int tubes, gfx::Point p) {
  const int n = std::min(tubes, static_cast<int>(layout.pos.size()));
  int hit = -1;
  for (int k = 0; k < n; ++k) {
    const gfx::Point rest = layout.pos[k];
    // Strict comparisons keep a tube of zero width from being hit.
    if (std::abs(p.x - rest.x) < 0.85 * layout.tw && p.y > rest.y - layout.th - layout.tw &&
        p.y < rest.y + 0.4 * layout.tw)
      hit = k;
  }
  return hit;
}

}  // namespace pellora
