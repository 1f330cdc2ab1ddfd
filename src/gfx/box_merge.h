// Keeping a list of boxes that never touch one another: a box added is first merged with every
// box it touches into the box covering both, until it touches none. Used for logical boxes
// (gfx::Damage) and for whole device pixels (the boxes a frame shows).
#pragma once

#include <utility>
#include <vector>

namespace pellora::gfx {

// `touch(a, b)`: whether the two must become one; `cover(a, b)`: the box holding both.
template <typename Box, typename Touch, typename Cover>
void mergeInto(std::vector<Box>& boxes, Box box, Touch touch, Cover cover) {
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
      if (touch(*it, box)) {
        box = cover(*it, box);
        boxes.erase(it);
        merged = true;
        break;
      }
    }
  }
  boxes.push_back(std::move(box));
}

}  // namespace pellora::gfx
