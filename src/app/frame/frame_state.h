// FrameState: what the boot and the frame loop keep for one run of the game.
#pragma once

#include "config/screen.h"
#include "platform/time/clock.h"

namespace pellora::app {

class BoardPort;

struct FrameState {
  Mode mode = Mode::map;  // changed by the play flow
  double width = 0;       // the window's inner size, logical pixels
  double height = 0;
  double ratio = 1;            // device pixels per logical pixel in use, at most 2
  BoardPort* board = nullptr;  // the running level's board, set and cleared by the play flow
  Millis lastFrame = 0;        // time stamp of the previous frame; set-up time at first
  bool debug = false;          // read once at start
};

}  // namespace pellora::app
