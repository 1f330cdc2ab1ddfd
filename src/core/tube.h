// The rule book of the puzzle: tubes, tube states and the one move there is, the pour.
//
//   Tube        a fixed-capacity stack of colour indices, bottom first
//   TubeState   an ordered list of tubes
//   rules       topColour, topRun, isComplete, countComplete, isSolved, canPour, applyPour
//
// The solver, the generator, the play session and the board all go through these
// functions, so they agree on what a legal pour is. Nothing here allocates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/check.h"

namespace pellora {

using Colour = std::uint8_t;  // index into the current look's palette

inline constexpr int kTubeCapacity = 4;  // one constant for every look and level

// A tube holds 0 to 4 units, bottom first; the last one is the top.
class Tube {
 public:
  constexpr Tube() = default;
  constexpr Tube(std::initializer_list<int> units) {
    for (int u : units)
      push(static_cast<Colour>(u));
  }

  [[nodiscard]] constexpr int size() const { return count_; }
  [[nodiscard]] constexpr bool empty() const { return count_ == 0; }
  [[nodiscard]] constexpr bool full() const { return count_ == kTubeCapacity; }
  [[nodiscard]] constexpr int room() const { return kTubeCapacity - count_; }
  [[nodiscard]] constexpr Colour operator[](int i) const { return units_[i]; }
  [[nodiscard]] constexpr Colour top() const {
    PELLORA_ASSERT(!empty(), "the top of an empty tube");
    return units_[count_ - 1];
  }

  constexpr void push(Colour c) {
    PELLORA_ASSERT(!full(), "a push onto a full tube");
    units_[count_++] = c;
  }
  constexpr Colour pop() {
    PELLORA_ASSERT(!empty(), "a pop from an empty tube");
    return units_[--count_];
  }

  [[nodiscard]] constexpr const Colour* begin() const { return units_.data(); }
  [[nodiscard]] constexpr const Colour* end() const { return units_.data() + count_; }

  constexpr bool operator==(const Tube& o) const {
    if (count_ != o.count_) return false;
    for (int i = 0; i < count_; ++i)
      if (units_[i] != o.units_[i]) return false;
    return true;
  }

 private:
  std::array<Colour, kTubeCapacity> units_{};
  std::uint8_t count_ = 0;
};

using TubeState = std::vector<Tube>;

// The top unit; none for an empty tube.
[[nodiscard]] std::optional<Colour> topColour(const Tube& tube);

// How many units, counted down from the top, equal the top unit without a break (0 when empty).
[[nodiscard]] int topRun(const Tube& tube);

// Exactly four units, all equal.
[[nodiscard]] bool isComplete(const Tube& tube);

[[nodiscard]] int countComplete(std::span<const Tube> state);

// Every tube is empty or complete.
[[nodiscard]] bool isSolved(std::span<const Tube> state);

// A pour from s to t is legal when s != t, s is not empty, t has room, t is empty or its
// top matches the top of s, and s is not complete. Out-of-range indices are never legal.
[[nodiscard]] bool canPour(std::span<const Tube> state, int s, int t);

// Moves the top run of s onto t, as much of it as fits; returns the units moved, 0 when
// the pour is refused (and then nothing changes). A legal pour moves 1 to 3 units.
int applyPour(std::span<Tube> state, int s, int t);

}  // namespace pellora
