/*
 * Builds ready-shaped elements: each builder starts from a default box or a given kind, sets the
 * style fields or runs that shape it, and returns it for further chained setters, while text() and
 * hasTag() read an element back.
 */
#include "ui/element.h"

#include <algorithm>

namespace pellora::ui {

std::string Element::text() const {
  std::string out;
  for (const TextRun& run : runs_)
    out += run.text;
  return out;
}

bool Element::hasTag(std::string_view tag) const {
  return std::ranges::find(tags_, tag) != tags_.end();
}

Element grid(int columns, std::vector<Element> children) {
  Element e;
  e.style.flow = Flow::Grid;
  // A count of 0 or less becomes 1, so a grid has at least one column.
  e.style.columns = std::max(columns, 1);
  return std::move(e).addAll(std::move(children));
}

Element gridFit(double minWidth, std::vector<Element> children) {
  Element e;
  e.style.flow = Flow::Grid;
  e.style.minColumnWidth = std::max(minWidth, 1.0);
  return std::move(e).addAll(std::move(children));
}

Element text(std::string content) {
  Element e(Kind::Text);
  e.setRuns({TextRun{std::move(content), {}, {}, {}}});
  return e;
}

Element richText(std::vector<TextRun> runs) {
  Element e(Kind::Text);
  e.setRuns(std::move(runs));
  return e;
}

Element image(gfx::Picture picture, PictureFit fit) {
  return Element().picture(std::move(picture), fit);
}

Element textField(std::string name) {
  return Element(Kind::Field).name(std::move(name)).wrap(TextWrap::None);
}

Element spacer() {
  return Element().grow(1);
}

}  // namespace pellora::ui
