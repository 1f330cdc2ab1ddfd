// Input events as the panel toolkit takes them, in logical pixels of the layer. The window
// layer turns its own events into these; the toolkit depends on no window system.
#pragma once

#include <string>
#include <variant>

#include "gfx/geometry.h"

namespace pellora::ui {

struct PointerDown {
  gfx::Point at;
};
struct PointerMove {
  gfx::Point at;
};
struct PointerUp {
  gfx::Point at;
};
struct WheelTurn {
  gfx::Point at;
  double dy = 0;  // pixels; positive moves the content up (scrolls down)
};
// A key by its name: "Enter", "Backspace", "Delete", "ArrowLeft", "ArrowRight", "Home", "End",
// "Escape", "Tab", or the character for letter keys ("a", "v", ...).
struct KeyPress {
  std::string key;
  bool ctrl = false;  // Control, or Command on a Mac
  bool shift = false;
};
struct TextEntry {
  std::string text;  // UTF-8, as typed (already composed)
};

using InputEvent =
    std::variant<PointerDown, PointerMove, PointerUp, WheelTurn, KeyPress, TextEntry>;

// What the pointer should look like over a point of a layer.
enum class Cursor { Arrow, Hand, Text };

}  // namespace pellora::ui
