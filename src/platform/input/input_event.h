// InputEvent: what the window reports to the game, in logical pixels and free of any window
// system's types. Pointer events come from the mouse (touch is reported separately).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pellora {

struct PointerDown {
  double x = 0, y = 0;
  int button = 0;  // 0 primary, 1 middle, 2 secondary
};
struct PointerMove {
  double x = 0, y = 0;
  bool pressed = false;  // the primary button is held (the pointer is captured)
};
struct PointerUp {
  double x = 0, y = 0;
  int button = 0;
};
struct Wheel {
  double x = 0, y = 0;  // where the pointer is
  double dx = 0,
         dy = 0;  // positive dy scrolls the content down (a wheel turned towards the player)
};
struct KeyDown {
  std::string key;  // "Escape", "Enter", "ArrowLeft", "a", ...
  bool repeat = false;
  bool ctrl = false;   // Control (Command on a Mac) held: select all, copy, paste
  bool shift = false;  // Shift held
};
struct KeyUp {
  std::string key;
};
struct TextInput {
  std::string text;  // UTF-8
};

enum class TouchPhase { start, move, end, cancel };
struct Touch {
  TouchPhase phase = TouchPhase::start;
  std::int64_t id = 0;
  double x = 0, y = 0;
};

// The window's inner size changed (logical pixels) or its pixel density did.
struct Resized {
  int width = 0, height = 0;
};
// Minimised or hidden (false) / shown again (true).
struct Visibility {
  bool visible = true;
};
// The window needs its last frame shown again (uncovered, mapped).
struct Exposed {};
struct CloseRequested {};

using InputEvent = std::variant<PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp,
                                TextInput, Touch, Resized, Visibility, Exposed, CloseRequested>;

// Events on which the sound engine may be unlocked: pointer down, key down, touch end.
[[nodiscard]] inline bool unlocksSound(const InputEvent& e) {
  if (std::holds_alternative<PointerDown>(e) || std::holds_alternative<KeyDown>(e)) return true;
  const auto* touch = std::get_if<Touch>(&e);
  return touch != nullptr && touch->phase == TouchPhase::end;
}

// Where a positioned event (pointer, wheel, touch) happened; none for the others.
struct Position {
  double x = 0, y = 0;
};
[[nodiscard]] inline std::optional<Position> positionOf(const InputEvent& e) {
  return std::visit(
      [](const auto& v) -> std::optional<Position> {
        if constexpr (requires {
                        v.x;
                        v.y;
                      }) {
          return Position{v.x, v.y};
        } else {
          return std::nullopt;
        }
      },
      e);
}

}  // namespace pellora
