// PlaySession: the rules-level state of one level while it is played. It knows nothing of the
// screen; its board owns it for as long as the level runs.
#pragma once

#include <vector>

#include "core/level.h"
#include "core/tube.h"

namespace pellora {

class PlaySession {
 public:
  explicit PlaySession(Level level);

  // Pours s into t: refused (0, nothing changes) with no moves left or when illegal; else
  // snapshots the tubes, pours, takes a move, recounts the goal and scores a win.
  int pour(int s, int t);

  // Takes the newest pour back (tubes as they were, extra tubes included). Moves and score
  // stay: giving the move back is the board's business. False with no history.
  bool undo();

  // Appends an empty tube. Not a move: no snapshot, no recount.
  void addTube();

  // No legal pour between any two tubes (moves left are not considered).
  [[nodiscard]] bool stuck() const;

  [[nodiscard]] bool won() const;
  [[nodiscard]] int stars() const;  // 0 until won, then 1 to 3 by the level's thresholds

  [[nodiscard]] const Level& lv() const { return lv_; }
  [[nodiscard]] const TubeState& tubes() const { return tubes_; }
  [[nodiscard]] int moves() const { return moves_; }
  [[nodiscard]] int score() const { return score_; }
  [[nodiscard]] const std::vector<Goal>& goals() const { return goals_; }
  [[nodiscard]] const std::vector<TubeState>& history() const { return history_; }

  void giveMoveBack() { ++moves_; }  // the undo booster's refund

 private:
  void recount();

  Level lv_;
  TubeState tubes_;
  int moves_ = 0;
  int score_ = 0;
  std::vector<Goal> goals_;
  std::vector<TubeState> history_;  // one snapshot per accepted pour, newest last
};

}  // namespace pellora
