/*
 * Plays pours on a level's tubes and keeps the first goal's count in step with them, so that the
 * win test and the stars can rely on it.
 */
#include "core/play_session.h"

#include <algorithm>
#include <utility>

namespace pellora {

PlaySession::PlaySession(Level level)
    : lv_(std::move(level)), tubes_(lv_.tubes), moves_(lv_.moves), goals_(lv_.goals) {}

int PlaySession::pour(int s, int t) {
  if (moves_ <= 0 || !canPour(tubes_, s, t)) return 0;
  // The snapshot has to come before the pour, which changes the tubes in place.
  history_.push_back(tubes_);
  const int moved = applyPour(tubes_, s, t);
  --moves_;
  recount();
  // The move is already taken and the goal recounted, so a win with 3 moves left scores 1000 + 300
  // = 1300.
  if (won()) score_ = 1000 + 100 * moves_;
  return moved;
}

bool PlaySession::undo() {
  if (history_.empty()) return false;
  tubes_ = std::move(history_.back());
  history_.pop_back();
  recount();
  return true;
}

void PlaySession::addTube() {
  tubes_.emplace_back();
}

bool PlaySession::stuck() const {
  const int n = static_cast<int>(tubes_.size());
  for (int s = 0; s < n; ++s)
    for (int t = 0; t < n; ++t)
      if (canPour(tubes_, s, t)) return false;
  return true;
}

bool PlaySession::won() const {
  return std::all_of(goals_.begin(), goals_.end(), [](const Goal& g) { return g.have >= g.need; });
}

int PlaySession::stars() const {
  if (!won()) return 0;
  if (score_ >= lv_.stars[2]) return 3;
  if (score_ >= lv_.stars[1]) return 2;
  return 1;
}

void PlaySession::recount() {
  if (!goals_.empty()) goals_.front().have = countComplete(tubes_);
}

}  // namespace pellora
