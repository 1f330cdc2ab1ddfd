/*
 * Computes the box, text position, id and painted extent of an element and its descendants in one
 * recursive pass. Layouter::layout turns constraints into a content range, hands it to text
 * shaping or to a flow routine, then adds padding and border back. The flow routines measure
 * children through child(), may lay them out again once the final size is known, and place them.
 * Results go into the elements' Placement, while a memo and a table of merged text styles are
 * shared by the whole recursion. Anchored children wait until their parent's size is fixed, and
 * the extent is worked out after them.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "core/check.h"

namespace pellora::ui {
namespace {

// ---- Ids ----

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  // The arithmetic is unsigned, so overflow wraps and is well defined. The two arguments are
  // treated differently, which makes the order of parent and child part matter.
  std::uint64_t z = a * 0x9e3779b97f4a7c15ull + b + 0x632be59bd9b4e019ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t childId(std::uint64_t parent, const Element& child, std::size_t index) {
  // A keyed child keeps its id when siblings are inserted before it or reordered, as long as its
  // parent's id stays the same; an unkeyed one takes the id of its position. Siblings with equal
  // keys get equal ids. std::hash promises equal results only within one run of the program, so
  // these ids are not fit for storing.
  if (!child.key().empty())
    return mix(parent, std::hash<std::string>{}(child.key()) ^ 0xa5a5a5a5a5a5a5a5ull);
  return mix(parent, index + 1);
}

// ---- Ranges ----

struct AxisRange {
  double lo = 0, hi = kUnbounded;
};

double clampTo(double v, double lo, double hi) {
  // The lower bound wins when lo is above hi, a case in which std::clamp would be undefined.
  return std::max(lo, std::min(v, hi));
}

// The element's own range on one axis, kept within the constraints [cLo, cHi].
AxisRange axisRange(const std::optional<Length>& size, const Length& minL,
                    const std::optional<Length>& maxL, double basis, double cLo, double cHi,
                    Size viewport) {
  // A minimum that does not resolve counts as 0, and a maximum that does not resolve counts as no
  // limit.
  const double mn = minL.resolve(basis, viewport).value_or(0);
  const double mx = maxL ? maxL->resolve(basis, viewport).value_or(kUnbounded) : kUnbounded;
  // Both ends are first pulled into the constraints. With constraints 0 to 300, a minimum of 100
  // and a maximum of 50 give lo 100 and hi 50, and the next line then raises hi to 100.
  AxisRange r{clampTo(mn, cLo, cHi), clampTo(mx, cLo, cHi)};
  if (r.lo > r.hi) r.hi = r.lo;
  if (size)
    if (const std::optional<double> v = size->resolve(basis, viewport)) {
      // An explicit size collapses the range to one value, still held by minimum and maximum: size
      // 250 with a maximum of 200 becomes 200. A size that does not resolve falls through to the
      // plain range.
      const double fixed = clampTo(*v, r.lo, r.hi);
      return {fixed, fixed};
    }
  return r;
}

Size clampSize(Size s, const Constraints& c) {
  return {clampTo(s.width, c.minWidth, c.maxWidth), clampTo(s.height, c.minHeight, c.maxHeight)};
}

Rect unite(Rect a, Rect b) {
  // Empty rectangles are skipped rather than merged, so a child that paints nothing does not drag
  // the union out to its position.
  if (b.empty()) return a;
  if (a.empty()) return b;
  const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

double alignShare(Align a) {
  // The share of the spare room that goes before the child: with 40 spare, Center shifts it by 20
  // and End by 40. Stretch gives 0, the same as Start.
  return a == Align::Center ? 0.5 : (a == Align::End ? 1 : 0);
}

// ---- The layouter ----

struct Memo {
  // The inputs and result of an element's latest layout. Just one entry is kept per element,
  // because its Placement too holds only the latest result, and a hit must match what the
  // Placement says.
  Constraints c;
  Size basis;
  std::uint64_t id = 0;
  Size size;
};

class Layouter {
 public:
  Layouter(Size viewport, TextShaper* shaper) : viewport_(viewport), shaper_(shaper) {}

  Size layout(Element& e, Constraints c, Size basis, const TextStyle& parentText, std::uint64_t id);

 private:
  // Axis helpers: main is the flow's direction, cross the other one.
  static double main(Size s, bool horizontal) { return horizontal ? s.width : s.height; }
  static double cross(Size s, bool horizontal) { return horizontal ? s.height : s.width; }
  static Size make(double mainV, double crossV, bool horizontal) {
    return horizontal ? Size{mainV, crossV} : Size{crossV, mainV};
  }
  static double marginMain(const Element& e, bool h) {
    return h ? e.style.margin.horizontal() : e.style.margin.vertical();
  }
  static double marginCross(const Element& e, bool h) {
    return h ? e.style.margin.vertical() : e.style.margin.horizontal();
  }
  static Align alignOf(const Element& child, const Element& parent) {
    return child.style.alignSelf.value_or(parent.style.align);
  }
  static bool hasCrossSize(const Element& child, bool horizontal) {
    return (horizontal ? child.style.height : child.style.width).has_value();
  }

  Size child(Element& parent, std::size_t i, Constraints c, Size basis) {
    Element& kid = parent.children()[i];
    return layout(kid, c, basis, textOf(parent), childId(parent.placed().id, kid, i));
  }
  // The reference stays good while descendants add their own entries, since unordered_map does not
  // move its elements on a rehash. The parent's entry has been written by layout() before its
  // children are measured.
  const TextStyle& textOf(const Element& e) { return texts_[&e]; }

  Size linear(Element& e, const Constraints& inner, bool horizontal);
  Size wrapped(Element& e, const Constraints& inner);
  Size gridded(Element& e, const Constraints& inner);
  Size stacked(Element& e, const Constraints& inner);
  Size textual(Element& e, const Constraints& inner);
  void anchored(Element& e);
  void place(Element& e, std::size_t i, double x, double y);

  Size viewport_;
  TextShaper* shaper_;
  std::unordered_map<const Element*, Memo> memo_;
  std::unordered_map<const Element*, TextStyle> texts_;
};

Size Layouter::layout(Element& e, Constraints c, Size basis, const TextStyle& parentText,
                      std::uint64_t id) {
  PELLORA_ASSERT(c.minWidth <= c.maxWidth && c.minHeight <= c.maxHeight,
                 "constraints whose minimum is not above their maximum");
  // Should execution go on past the check, the minimum wins, which leaves a range that the clamps
  // below can use.
  if (c.maxWidth < c.minWidth) c.maxWidth = c.minWidth;
  if (c.maxHeight < c.minHeight) c.maxHeight = c.minHeight;
  // A hit leaves the whole subtree's placements as they are, so it is valid only for identical
  // constraints, basis and id. The parent's text style is not compared: within one pass it stays
  // the same for a given parent.
  if (auto it = memo_.find(&e);
      it != memo_.end() && it->second.c == c && it->second.basis == basis && it->second.id == id)
    return it->second.size;

  Placement& p = e.placed();
  const Style& s = e.style;
  p.id = id;
  // The merged style is stored before any child is laid out, because child() reads it from the
  // table as the parent style.
  const TextStyle& text = texts_[&e] = s.text.over(parentText);
  p.text = ResolvedText::from(text);
  // An element can be laid out more than once in a pass, so results that not every branch below
  // sets again are cleared first.
  p.shaped = {};
  p.contentHeight = 0;

  const AxisRange wr =
      axisRange(s.width, s.minWidth, s.maxWidth, basis.width, c.minWidth, c.maxWidth, viewport_);
  const AxisRange hr = axisRange(s.height, s.minHeight, s.maxHeight, basis.height, c.minHeight,
                                 c.maxHeight, viewport_);
  // The border counts on both sides: border 1 and padding 8 left and right make bx 18, so a fixed
  // width of 100 leaves 82 for content.
  const double bx = s.border.width * 2 + s.padding.horizontal();
  const double by = s.border.width * 2 + s.padding.vertical();
  // Content room stops at zero, while padding and border are added back in full later: a width of
  // 10 with bx 18 yields a frame 18 wide.
  const Constraints inner{std::max(0.0, wr.lo - bx), std::max(0.0, wr.hi - bx),
                          std::max(0.0, hr.lo - by), std::max(0.0, hr.hi - by)};

  Size in;
  // Anchored children do not count here. An element that has no others is sized like a leaf, by
  // its picture, aspect and range.
  const bool hasFlowChildren = std::ranges::any_of(
      e.children(), [](const Element& k) { return !k.style.anchors.has_value(); });
  if (e.kind() == Kind::Text) {
    in = textual(e, inner);
  } else if (e.kind() == Kind::Field) {
    // A field asks for a width of 160 and one line of height, within its range. In a taller box
    // the line is centred, and the text position is given relative to the border box.
    const double line = lineHeightOf(p.text, shaper_);
    in = clampSize({160, line}, inner);
    p.textAt = {s.border.width + s.padding.left,
                s.border.width + s.padding.top + std::max(0.0, (in.height - line) / 2)};
  } else if (hasFlowChildren) {
    // A scroller lays its children out in all the height they want and shows part of it.
    Constraints room = inner;
    // Only the maximum is lifted. The minimum height stays, so short content still fills the
    // scroller and can be justified or grown within it.
    if (s.scroll) room.maxHeight = kUnbounded;
    switch (s.flow) {
      case Flow::Column:
        in = linear(e, room, false);
        break;
      case Flow::Row:
        in = linear(e, room, true);
        break;
      case Flow::Wrap:
        in = wrapped(e, room);
        break;
      case Flow::Grid:
        in = gridded(e, room);
        break;
      case Flow::Stack:
        in = stacked(e, room);
        break;
    }
    if (s.scroll) {
      // Taken before the clamp below discards the full height. It includes padding but not the
      // border, to be comparable with the height inside the border that the scrollbar uses.
      p.contentHeight = in.height + s.padding.vertical();
      in = clampSize(in, inner);
    }
  } else {
    const gfx::Picture& pic = s.picture;
    // The picture's size is wanted for the border box, so the insets are taken off here and come
    // back when the frame is set.
    Size want = pic.empty() ? Size{} : Size{double(pic.width()) - bx, double(pic.height()) - by};
    if (s.aspect > 0) {
      // The width it is given, loaded or not, sets the height.
      const double w = std::clamp(want.width, inner.minWidth, inner.maxWidth);
      // The width is clamped before the height is derived from it: a content width of 300 with
      // aspect 1.5 asks for a height of 200. The height is then clamped on its own, so a tight
      // range can break the ratio.
      want = {w, w / s.aspect};
    }
    in = clampSize(want, inner);
  }
  // Only the size is set here; the position belongs to whoever placed the element.
  p.frame.width = in.width + bx;
  p.frame.height = in.height + by;
  // This needs the frame size from the lines above, and must precede the extent below, which reads
  // the anchored children's frames.
  anchored(e);

  // What it paints: its box, its outer shadows and outline, and its children.
  Rect extent{0, 0, p.frame.width, p.frame.height};
  // Inset shadows stay within the box and add nothing. An outer one with dy 4, blur 10 and no
  // spread reaches from y = -6 and is 20 taller than the frame.
  for (const Shadow& sh : s.shadows)
    if (!sh.inset)
      extent = unite(extent, Rect{sh.dx - sh.spread - sh.blur, sh.dy - sh.spread - sh.blur,
                                  p.frame.width + 2 * (sh.spread + sh.blur),
                                  p.frame.height + 2 * (sh.spread + sh.blur)});
  // Room for the outline is kept whether or not the element has focus, because layout does not
  // know the focus.
  if (s.focusOutline) extent = extent.inflated(s.focusOutline->width);
  // A scrolling or clipping element cuts its children at its own edge, so they cannot widen its
  // extent. Otherwise a child's extent is moved by its frame and offset into this element's
  // coordinates.
  if (!s.scroll && !s.clipChildren)
    for (const Element& k : e.children()) {
      const Placement& kp = k.placed();
      extent = unite(extent, Rect{kp.frame.x + k.style.offset.x + kp.extent.x,
                                  kp.frame.y + k.style.offset.y + kp.extent.y, kp.extent.width,
                                  kp.extent.height});
    }
  p.extent = extent;

  memo_[&e] = Memo{c, basis, id, {p.frame.width, p.frame.height}};
  return {p.frame.width, p.frame.height};
}

// The point (x, y) is the corner of the child's margin box, measured from the parent's content
// box; the stored frame is relative to the parent's border box. The child's style offset is left
// to the painter and the extent.
void Layouter::place(Element& e, std::size_t i, double x, double y) {
  Element& k = e.children()[i];
  const Style& s = e.style;
  k.placed().frame.x = s.border.width + s.padding.left + x + k.style.margin.left;
  k.placed().frame.y = s.border.width + s.padding.top + y + k.style.margin.top;
}

Size Layouter::linear(Element& e, const Constraints& inner, bool h) {
  const Style& s = e.style;
  std::vector<std::size_t> flow;
  for (std::size_t i = 0; i < e.children().size(); ++i)
    if (!e.children()[i].style.anchors) flow.push_back(i);
  const double mainMax = main({inner.maxWidth, inner.maxHeight}, h);
  const double crossMax = cross({inner.maxWidth, inner.maxHeight}, h);
  const Size basis{inner.maxWidth, inner.maxHeight};
  // Gaps stand between neighbours, so one child has none; the test for an empty flow keeps the
  // unsigned subtraction from wrapping.
  const double gaps = s.gap * double(flow.size() > 0 ? flow.size() - 1 : 0);

  // The room for a child's border box: its margins come off both axes, and the minimums are 0 so
  // that it can take its natural size.
  auto loose = [&](const Element& k, double mainAvail) {
    const double crossAvail = std::max(0.0, crossMax - marginCross(k, h));
    const Size m = make(std::max(0.0, mainAvail - marginMain(k, h)), crossAvail, h);
    return Constraints{0, m.width, 0, m.height};
  };

  // Measure: fixed children first, in order, each within what is left; then the growing ones.
  std::vector<Size> sizes(e.children().size());
  double used = gaps, totalGrow = 0;
  // Two passes, so that growing children are measured against what the fixed ones leave, whatever
  // their order in the list. In a row 300 wide, a fixed child of 200 leaves 100 for a grower that
  // stands before it.
  for (const bool growing : {false, true})
    for (std::size_t i : flow) {
      Element& k = e.children()[i];
      if ((k.style.grow > 0) != growing) continue;
      sizes[i] = child(e, i, loose(k, mainMax - used), basis);
      used += main(sizes[i], h) + marginMain(k, h);
      totalGrow += std::max(0.0, k.style.grow);
    }
  // Without a minimum the element is just as long as its content, so there is no free room and
  // nothing grows. Growth needs a minimum above the content, as tight constraints give.
  const double finalMain = clampTo(used, main({inner.minWidth, inner.minHeight}, h),
                                   main({inner.maxWidth, inner.maxHeight}, h));

  // Grow: the free room goes to the growing children, by their shares.
  double free = finalMain - used;
  if (free > 0 && totalGrow > 0) {
    for (std::size_t i : flow) {
      Element& k = e.children()[i];
      if (k.style.grow <= 0) continue;
      // Growth is added to the measured size rather than replacing it. With 90 free and shares 1
      // and 2, children measured at 40 and 50 become 70 and 110.
      const double m = main(sizes[i], h) + free * k.style.grow / totalGrow;
      Constraints c = loose(k, kUnbounded);
      (h ? c.minWidth : c.minHeight) = m;
      (h ? c.maxWidth : c.maxHeight) = m;
      sizes[i] = child(e, i, c, basis);
    }
    // Growing used up the room, so justify has nothing left to distribute.
    free = 0;
  }

  double crossContent = 0;
  for (std::size_t i : flow)
    crossContent = std::max(crossContent, cross(sizes[i], h) + marginCross(e.children()[i], h));
  const double finalCross = clampTo(crossContent, cross({inner.minWidth, inner.minHeight}, h),
                                    cross({inner.maxWidth, inner.maxHeight}, h));

  // Stretch across, then place.
  double cursor = 0, between = s.gap;
  // Content longer than the element makes free negative; it then starts at 0 and runs over the
  // end, whatever justify says.
  if (free > 0) {
    if (s.justify == Justify::Center) cursor = free / 2;
    if (s.justify == Justify::End) cursor = free;
    if (s.justify == Justify::SpaceBetween && flow.size() > 1)
      between += free / double(flow.size() - 1);
  }
  for (std::size_t i : flow) {
    Element& k = e.children()[i];
    const Align a = alignOf(k, e);
    const double room = finalCross - marginCross(k, h);
    // Stretching needs the final cross size, which is known only after all children are measured,
    // hence a second layout. A child with its own cross size keeps it, and one that already fits
    // is spared the work.
    if (a == Align::Stretch && !hasCrossSize(k, h) && cross(sizes[i], h) != room) {
      const double m = main(sizes[i], h);
      const Size t = make(m, std::max(0.0, room), h);
      sizes[i] = child(e, i, Constraints::tight(t), basis);
    }
    // Spare room is shared out by alignment: 100 of room and a child of 60 put Center at 20 and
    // End at 40.
    const double crossPos = (room - cross(sizes[i], h)) * (a == Align::Stretch ? 0 : alignShare(a));
    if (h)
      place(e, i, cursor, crossPos);
    else
      place(e, i, crossPos, cursor);
    cursor += main(sizes[i], h) + marginMain(k, h) + between;
  }
  return make(finalMain, finalCross, h);
}

Size Layouter::wrapped(Element& e, const Constraints& inner) {
  const Style& s = e.style;
  // A negative lineGap means that it is unset and the item gap is used between lines too.
  const double lineGap = s.lineGap >= 0 ? s.lineGap : s.gap;
  const Size basis{inner.maxWidth, inner.maxHeight};
  struct Line {
    std::vector<std::size_t> items;
    double width = 0, height = 0;
  };
  std::vector<Line> lines;
  std::vector<Size> sizes(e.children().size());
  for (std::size_t i = 0; i < e.children().size(); ++i) {
    Element& k = e.children()[i];
    if (k.style.anchors) continue;
    const Constraints c{0, std::max(0.0, inner.maxWidth - k.style.margin.horizontal()), 0,
                        kUnbounded};
    sizes[i] = child(e, i, c, basis);
    const double w = sizes[i].width + k.style.margin.horizontal();
    // A line breaks when the next item and its gap no longer fit. At width 310 and gap 10, items
    // of 100 fill a line with two, as a third would need 320. The small tolerance stops rounding
    // errors from breaking a line that fits exactly.
    if (lines.empty() ||
        (!lines.back().items.empty() && lines.back().width + s.gap + w > inner.maxWidth + 1e-9))
      lines.emplace_back();
    Line& line = lines.back();
    line.width += (line.items.empty() ? 0 : s.gap) + w;
    line.height = std::max(line.height, sizes[i].height + k.style.margin.vertical());
    line.items.push_back(i);
  }
  // Gaps between lines are counted up front, one fewer than there are lines.
  double width = 0, height = lineGap * double(lines.empty() ? 0 : lines.size() - 1);
  for (const Line& l : lines) {
    width = std::max(width, l.width);
    height += l.height;
  }
  const Size final = clampSize({width, height}, inner);
  double y = 0;
  for (const Line& l : lines) {
    const double free = final.width - l.width;
    double x = s.justify == Justify::Center ? free / 2 : (s.justify == Justify::End ? free : 0);
    const double between =
        s.gap + (s.justify == Justify::SpaceBetween && l.items.size() > 1 && free > 0
                     ? free / double(l.items.size() - 1)
                     : 0);
    // Items align within their own line's height. Stretch places them at its top here and does not
    // lay them out again.
    for (std::size_t i : l.items) {
      const Element& k = e.children()[i];
      const Align a = alignOf(k, e);
      place(e, i, x,
            y + (l.height - sizes[i].height - k.style.margin.vertical()) *
                    (a == Align::Stretch ? 0 : alignShare(a)));
      x += sizes[i].width + k.style.margin.horizontal() + between;
    }
    y += l.height + lineGap;
  }
  return final;
}

Size Layouter::gridded(Element& e, const Constraints& inner) {
  const Style& s = e.style;
  const double lineGap = s.lineGap >= 0 ? s.lineGap : s.gap;
  std::vector<std::size_t> flow;
  for (std::size_t i = 0; i < e.children().size(); ++i)
    if (!e.children()[i].style.anchors) flow.push_back(i);

  // A grid fills the width it is given; without a bound, columns take their minimum width.
  const bool bounded = std::isfinite(inner.maxWidth);
  int cols = s.columns;
  // With no column count set, as many minimum columns as fit are used. One gap is added to the
  // width because n columns have n - 1 gaps: (500 + 10) / (120 + 10) is 3.9, so 3 columns, which
  // then widen to 160 each.
  if (cols <= 0)
    cols = bounded ? std::max(1, int(std::floor(
                                     (inner.maxWidth + s.gap) / (s.minColumnWidth + s.gap) + 1e-9)))
                   : std::max<int>(1, int(flow.size()));
  const double width = bounded
                           ? inner.maxWidth
                           : std::max(inner.minWidth, s.minColumnWidth * cols + s.gap * (cols - 1));
  const double colWidth = std::max(0.0, (width - s.gap * (cols - 1)) / cols);
  const Size basis{width, inner.maxHeight};

  struct Cell {
    std::size_t index;
    int col, row, span;
  };
  std::vector<Cell> cells;
  std::vector<double> rowHeights;
  int col = 0, row = 0;
  std::vector<Size> sizes(e.children().size());
  for (std::size_t i : flow) {
    Element& k = e.children()[i];
    const int span = std::clamp(k.style.span, 1, cols);
    // A child that does not fit in the rest of the row starts the next one, and the cells left
    // over stay empty. In 3 columns, two children of span 2 end up in rows 0 and 1. The clamp on
    // span ensures that a fresh row has room.
    if (col + span > cols) {
      col = 0;
      ++row;
    }
    // A spanning child also covers the gaps inside its span: two columns of 160 with gap 10 give
    // 330, less its margins. The width is passed as both minimum and maximum.
    const double w = colWidth * span + s.gap * (span - 1) - k.style.margin.horizontal();
    sizes[i] = child(e, i, Constraints{std::max(0.0, w), std::max(0.0, w), 0, kUnbounded}, basis);
    if (rowHeights.size() <= std::size_t(row)) rowHeights.resize(row + 1, 0);
    rowHeights[row] = std::max(rowHeights[row], sizes[i].height + k.style.margin.vertical());
    cells.push_back({i, col, row, span});
    col += span;
  }
  double height = lineGap * double(rowHeights.empty() ? 0 : rowHeights.size() - 1);
  std::vector<double> rowTop;
  for (double rh : rowHeights) {
    rowTop.push_back(rowTop.empty() ? 0 : rowTop.back());
    height += rh;
  }
  // Running sums give the row tops: heights 40 and 60 with a line gap of 10 put the third row at
  // 120.
  for (std::size_t r = 1; r < rowTop.size(); ++r)
    rowTop[r] = rowTop[r - 1] + rowHeights[r - 1] + lineGap;

  for (const Cell& cell : cells) {
    Element& k = e.children()[cell.index];
    const Align a = alignOf(k, e);
    const double room = rowHeights[cell.row] - k.style.margin.vertical();
    // Row heights are final only now, so children are stretched in a second layout. The width
    // measured before is kept.
    if (a == Align::Stretch && !k.style.height && sizes[cell.index].height != room)
      sizes[cell.index] =
          child(e, cell.index, Constraints::tight({sizes[cell.index].width, room}), basis);
    const double y = rowTop[cell.row] +
                     (room - sizes[cell.index].height) * (a == Align::Stretch ? 0 : alignShare(a));
    place(e, cell.index, (colWidth + s.gap) * cell.col, y);
  }
  return clampSize({width, height}, inner);
}

Size Layouter::stacked(Element& e, const Constraints& inner) {
  const Size basis{inner.maxWidth, inner.maxHeight};
  std::vector<Size> sizes(e.children().size());
  Size content;
  for (std::size_t i = 0; i < e.children().size(); ++i) {
    Element& k = e.children()[i];
    if (k.style.anchors) continue;
    const Constraints c{0, std::max(0.0, inner.maxWidth - k.style.margin.horizontal()), 0,
                        std::max(0.0, inner.maxHeight - k.style.margin.vertical())};
    sizes[i] = child(e, i, c, basis);
    content.width = std::max(content.width, sizes[i].width + k.style.margin.horizontal());
    content.height = std::max(content.height, sizes[i].height + k.style.margin.vertical());
  }
  const Size final = clampSize(content, inner);
  for (std::size_t i = 0; i < e.children().size(); ++i) {
    Element& k = e.children()[i];
    if (k.style.anchors) continue;
    const Align a = alignOf(k, e);
    const Size room{final.width - k.style.margin.horizontal(),
                    final.height - k.style.margin.vertical()};
    if (a == Align::Stretch) {
      // Stretch fills the two axes independently, and an axis with an explicit size keeps its
      // measured value.
      const Size t{k.style.width ? sizes[i].width : room.width,
                   k.style.height ? sizes[i].height : room.height};
      if (!(t == sizes[i])) sizes[i] = child(e, i, Constraints::tight(t), basis);
    }
    const double share = a == Align::Stretch ? 0 : alignShare(a);
    place(e, i, (room.width - sizes[i].width) * share, (room.height - sizes[i].height) * share);
  }
  return final;
}

Size Layouter::textual(Element& e, const Constraints& inner) {
  Placement& p = e.placed();
  const Style& s = e.style;
  // Layout goes on without a shaper: the text has no natural size, and just the minimums give it
  // room.
  if (!shaper_) return clampSize({}, inner);
  const double wrapWidth = p.text.wrap == TextWrap::None ? kUnbounded : inner.maxWidth;
  p.shaped = shaper_->shape(e.runs(), p.text, wrapWidth);
  const Size natural = p.shaped.size();
  const Size final = clampSize(natural, inner);
  double x = 0;
  // Several lines are shaped again with the final width, so their alignment comes from the shaper
  // and x stays 0. A single line is simply shifted as a whole: natural width 60 in 100 gives x =
  // 20 when centred.
  if (p.shaped.lineCount() > 1 && p.text.align != TextAlign::Left)
    p.shaped = shaper_->shape(e.runs(), p.text, wrapWidth, final.width);
  else if (p.text.align == TextAlign::Center)
    x = (final.width - natural.width) / 2;
  else if (p.text.align == TextAlign::Right)
    x = final.width - natural.width;
  p.textAt = {s.border.width + s.padding.left + x,
              s.border.width + s.padding.top + std::max(0.0, (final.height - natural.height) / 2)};
  return final;
}

void Layouter::anchored(Element& e) {
  // Anchors measure from the border box, so padding does not shift anchored children, and neither
  // do their own margins.
  const Size box{e.placed().frame.width, e.placed().frame.height};
  for (std::size_t i = 0; i < e.children().size(); ++i) {
    Element& k = e.children()[i];
    if (!k.style.anchors) continue;
    const Anchors& a = *k.style.anchors;
    Constraints c{0, box.width, 0, box.height};
    // Opposite anchors fix the size between them: in a box 200 wide, left 10 and right 20 give
    // width 170. With one anchor or none, the child sizes itself up to the box.
    if (a.left && a.right) c.minWidth = c.maxWidth = std::max(0.0, box.width - *a.left - *a.right);
    if (a.top && a.bottom)
      c.minHeight = c.maxHeight = std::max(0.0, box.height - *a.top - *a.bottom);
    const Size size = child(e, i, c, box);
    Rect& f = k.placed().frame;
    // Left wins over right for the position. With just right 20 and a child 50 wide in a box of
    // 200, x is 130; with neither anchor it is 0.
    f.x = a.left ? *a.left : (a.right ? box.width - *a.right - size.width : 0);
    f.y = a.top ? *a.top : (a.bottom ? box.height - *a.bottom - size.height : 0);
  }
}

}  // namespace

Size layoutElement(Element& e, Constraints c, Size basis, Size viewport, TextShaper* shaper,
                   std::uint64_t id) {
  // A new Layouter for each call keeps the memo from outliving the pass; it is keyed by element
  // address and would not notice a changed style.
  Layouter layouter(viewport, shaper);
  return layouter.layout(e, c, basis, TextStyle{}, id);
}

void layoutTree(Element& root, Size viewport, TextShaper* shaper, std::uint64_t rootId) {
  layoutElement(root, Constraints::tight(viewport), viewport, viewport, shaper, rootId);
  // A root has no parent to place it, so its position is set here.
  root.placed().frame.x = root.placed().frame.y = 0;
}

double lineHeightOf(const ResolvedText& style, TextShaper* shaper) {
  // A set line height is a multiple of the font size: 1.5 at size 20 gives 30.
  if (style.lineHeight > 0) return style.lineHeight * style.size;
  if (!shaper) return style.size * 1.2;
  return shaper->shape("Ag", style, kUnbounded).size().height;
}

}  // namespace pellora::ui
