// Damage: what part of the window a frame changed, as its painters tell it: nothing, a few
// boxes (logical pixels), or everything. Boxes that overlap are merged into one; past a few
// boxes they all become their common bounding box, so a frame never clips to a long list.
#pragma once

#include <cstddef>
#include <vector>

#include "gfx/geometry.h"

namespace pellora::gfx {

class Damage {
 public:
  static constexpr std::size_t kMostBoxes = 12;

  Damage() = default;  // nothing changed
  [[nodiscard]] static Damage everything();
  [[nodiscard]] static Damage of(Rect box);

  // Adds a box; empty boxes and boxes with edges that are not numbers are left out.
  void add(Rect box);
  void add(const Damage& other);
  void addEverything() {
    whole_ = true;
    boxes_.clear();
  }

  [[nodiscard]] bool whole() const { return whole_; }
  // Nothing changed at all.
  [[nodiscard]] bool none() const { return !whole_ && boxes_.empty(); }
  // The boxes when not whole, none overlapping another.
  [[nodiscard]] const std::vector<Rect>& boxes() const { return boxes_; }
  // The smallest box holding every box; empty for none.
  [[nodiscard]] Rect bounds() const;

  bool operator==(const Damage&) const = default;

 private:
  std::vector<Rect> boxes_;
  bool whole_ = false;
};

}  // namespace pellora::gfx
