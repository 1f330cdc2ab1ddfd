// BoardController: play by keys. The digits pick tubes, the arrows move a ring over them and
// Enter or Space taps the tube the ring is on; the digit of each tube can stand under it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "board/board_controller.h"
#include "gfx/focus_ring.h"

namespace pellora {

namespace {

constexpr int kKeyedTubes = 10;    // the digits 1 to 9 and 0
constexpr double kHintBelow = 20;  // from a tube's bottom to its hint's centre
constexpr double kSameRow = 1;     // tubes whose bottoms differ less stand in one row

// The row above (up) or below the tube at `from`: of the tubes in the nearest such row, the one
// nearest across; -1 when there is no such row.
int acrossRows(const std::vector<gfx::Point>& pos, int count, int from, bool up) {
  const gfx::Point here = pos[static_cast<std::size_t>(from)];
  double rowY =
      up ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  for (int k = 0; k < count; ++k) {
    const double y = pos[static_cast<std::size_t>(k)].y;
    if (up ? y < here.y - kSameRow && y > rowY : y > here.y + kSameRow && y < rowY) rowY = y;
  }
  if (!std::isfinite(rowY)) return -1;
  int best = -1;
  for (int k = 0; k < count; ++k) {
    const gfx::Point p = pos[static_cast<std::size_t>(k)];
    if (std::abs(p.y - rowY) >= kSameRow) continue;
    if (best < 0 ||
        std::abs(p.x - here.x) < std::abs(pos[static_cast<std::size_t>(best)].x - here.x))
      best = k;
  }
  return best;
}

}  // namespace

void BoardController::tapTube(int i) {
  if (anim_ || session_.won() || session_.moves() <= 0) return;
  const int count =
      std::min(static_cast<int>(session_.tubes().size()), static_cast<int>(places_.pos.size()));
  if (i < 0 || i >= count) return;
  tapAt(i);
}

std::optional<int> BoardController::keyFocus() const {
  const int count =
      std::min(static_cast<int>(session_.tubes().size()), static_cast<int>(places_.pos.size()));
  if (keyFocus_ < 0 || keyFocus_ >= count) return std::nullopt;
  return keyFocus_;
}

void BoardController::moveKeyFocus(KeyStep step) {
  const int count =
      std::min(static_cast<int>(session_.tubes().size()), static_cast<int>(places_.pos.size()));
  if (count == 0) return;
  const std::optional<int> at = keyFocus();
  if (!at) {  // the ring shows up first where the player's eye is
    keyFocus_ = sel() >= 0 ? sel() : 0;
    return;
  }
  switch (step) {
    case KeyStep::left:
      keyFocus_ = (*at + count - 1) % count;
      break;
    case KeyStep::right:
      keyFocus_ = (*at + 1) % count;
      break;
    case KeyStep::up:
    case KeyStep::down:
      if (const int k = acrossRows(places_.pos, count, *at, step == KeyStep::up); k >= 0)
        keyFocus_ = k;
      break;
  }
}

void BoardController::tapKeyFocused() {
  if (const std::optional<int> at = keyFocus()) tapTube(*at);
}

void BoardController::paintKeys(gfx::Canvas& canvas, std::span<const TubeDraw> draws) const {
  if (keyHints_) {
    const int keyed = std::min<int>(kKeyedTubes, static_cast<int>(draws.size()));
    for (int k = 0; k < keyed; ++k) {
      const gfx::Point rest = places_.pos[static_cast<std::size_t>(k)];
      painter_->paintKeyHint(canvas, std::to_string((k + 1) % kKeyedTubes),
                             {rest.x, rest.y + kHintBelow});
    }
  }
  if (const std::optional<int> at = keyFocus(); at && *at < static_cast<int>(draws.size())) {
    const TubeDraw& d = draws[static_cast<std::size_t>(*at)];
    // A pouring tube is turned: the ring stays on its place meanwhile.
    const gfx::Point p = d.angle == 0 ? d.at : places_.pos[static_cast<std::size_t>(*at)];
    gfx::paintFocusRing(canvas, {p.x - places_.tw / 2, p.y - places_.th, places_.tw, places_.th},
                        places_.tw / 2);
  }
}

}  // namespace pellora
