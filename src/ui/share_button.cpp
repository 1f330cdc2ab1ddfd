/*
 * Builds the button as a row of a small plane and a label. The plane is drawn by a paint function,
 * so no picture is needed.
 */
#include "ui/share_button.h"

#include <utility>

namespace pellora::ui {
namespace {

// A paper plane pointing up and right, drawn in the share green.
void paperPlane(gfx::Canvas& canvas, Rect box) {
  // Corners are fractions of the box: at 18 by 18 the tip lies at (17.1, 1.44).
  const auto at = [box](double x, double y) {
    return Point{box.x + x * box.width, box.y + y * box.height};
  };
  // The fold lies inside the line from b back to a, which notches the tail.
  const Point a = at(0.05, 0.45), tip = at(0.95, 0.08), b = at(0.55, 0.92), fold = at(0.42, 0.58);
  canvas.beginPath();
  canvas.moveTo(a.x, a.y);
  canvas.lineTo(tip.x, tip.y);
  canvas.lineTo(b.x, b.y);
  canvas.lineTo(fold.x, fold.y);
  canvas.closePath();
  canvas.fill(gfx::Paint(kShareGreen));
}

}  // namespace

// The visible label is fixed; `text` travels only with the action.
Element shareButton(std::string action, std::string text) {
  Element plane = Element().size(18, 18).paint(paperPlane);
  return row(std::move(plane), ui::text("Challenge a friend"))
      .justify(Justify::Center)
      .gap(8)
      .alignSelf(Align::Stretch)
      .height(46)
      .radius(16)
      .border(2, kShareGreen)
      .background(kShareGreen.withAlpha(0.14))
      .bold()
      .fontSize(16)
      .color("#eafff2"_rgb)
      .tag("share")
      .action(std::move(action), std::move(text));
}

}  // namespace pellora::ui
