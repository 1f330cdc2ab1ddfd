/*
 * Input takes two steps here: a window event is translated to the toolkit's form and offered to
 * the layer, and a key press the layer leaves is offered to the owner's callback. The other
 * methods answer from the layer's element tree which area needs painting and whether the pixels
 * below are needed for it.
 */
#include "app/shellpart/ui_layer_host.h"

namespace pellora::app {

std::optional<ui::InputEvent> toUiEvent(const InputEvent& event) {
  if (const auto* down = std::get_if<PointerDown>(&event)) {
    // Buttons other than 0 convert to nothing on press and release alike, so the panel never gets
    // half a click.
    if (down->button != 0) return std::nullopt;
    return ui::PointerDown{{down->x, down->y}};
  }
  if (const auto* move = std::get_if<PointerMove>(&event))
    return ui::PointerMove{{move->x, move->y}};
  if (const auto* up = std::get_if<PointerUp>(&event)) {
    if (up->button != 0) return std::nullopt;
    return ui::PointerUp{{up->x, up->y}};
  }
  if (const auto* wheel = std::get_if<Wheel>(&event))
    return ui::WheelTurn{{wheel->x, wheel->y}, wheel->dy};
  if (const auto* key = std::get_if<KeyDown>(&event))
    return ui::KeyPress{key->key, key->ctrl, key->shift};
  if (const auto* text = std::get_if<TextInput>(&event)) return ui::TextEntry{text->text};
  return std::nullopt;
}

namespace {

// One blurred element at any depth decides for the whole tree; the search stops at the first.
bool blursBeneath(const ui::Element& e) {
  if (e.style.backdropBlur > 0) return true;
  for (const ui::Element& child : e.children())
    if (blursBeneath(child)) return true;
  return false;
}

}  // namespace

gfx::Damage UiLayerHost::takeDamage() {
  if (!layer_.visible()) return {};
  // The panel's boxes hold what its elements paint; their smoothed edges may reach a pixel
  // further.
  constexpr double kEdge = 2;
  const std::optional<ui::Rect> changed = layer_.damage();
  return changed ? gfx::Damage::of(changed->inflated(kEdge)) : gfx::Damage{};
}

bool UiLayerHost::readsBeneath() const {
  return layer_.visible() && layer_.root() != nullptr && blursBeneath(*layer_.root());
}

bool UiLayerHost::input(const InputEvent& event) {
  const std::optional<ui::InputEvent> converted = toUiEvent(event);
  if (converted && layer_.input(*converted)) return true;
  const auto* key = std::get_if<KeyDown>(&event);
  // The callback gets the window's own key event, and only while the layer takes input.
  return key != nullptr && unclaimed_ && layer_.takesInput() && unclaimed_(*key);
}

}  // namespace pellora::app
