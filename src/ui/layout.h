// Layout: sizes and places every element of a tree. Constraints go down, sizes come up, and
// the parent places its children (a child does not know where it stands).
//
// Sizes are border boxes: padding and border lie inside an element's width and height. An
// element's own width range (width, min, max) is kept within its parent's constraints; where
// they disagree the constraints win, and a minimum wins over a maximum.
#pragma once

#include <cstdint>
#include <limits>

#include "ui/element.h"

namespace pellora::ui {

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct Constraints {
  double minWidth = 0, maxWidth = kUnbounded;
  double minHeight = 0, maxHeight = kUnbounded;

  [[nodiscard]] static constexpr Constraints tight(Size s) {
    return {s.width, s.width, s.height, s.height};
  }
  [[nodiscard]] static constexpr Constraints loose(Size s) { return {0, s.width, 0, s.height}; }
  constexpr bool operator==(const Constraints&) const = default;
};

// Lays `root` out to fill the viewport exactly; every element's placement is set, ids
// included (derived from `rootId`). Text is shaped with `shaper` (without one, text takes no
// room).
void layoutTree(Element& root, Size viewport, TextShaper* shaper, std::uint64_t rootId = 0);

// Lays one subtree out under constraints and returns its size; `basis` is the parent's content
// size that shares of the parent refer to. Used by layoutTree and by tests of single boxes.
Size layoutElement(Element& e, Constraints c, Size basis, Size viewport, TextShaper* shaper,
                   std::uint64_t id = 0);

// The font's line height for a resolved style ("Ag" shaped), for fields and empty text.
[[nodiscard]] double lineHeightOf(const ResolvedText& style, TextShaper* shaper);

}  // namespace pellora::ui
