// Layout: sizes and places, case by case. Boxes of fixed size need no fonts; text cases
// use the game's own font.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/assertion.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

// A box with both sides fixed and no text, so its layout needs no shaper.
Element block(double w, double h) {
  return Element().size(w, h);
}

// One row of the table below. The tree is given as a function, so it is built when its test runs
// and each run lays out a new one.
struct LayoutCase {
  // This becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::function<Element()> build;
  Constraints constraints;
  // Padding and border count as part of it: blocks 20 and 30 high with a gap of 10 and a padding
  // of 5 give 20 + 10 + 30 + 10 = 70.
  Size size;                   // of the element
  // Direct children only, in tree order. An empty list means that the element has none, since the
  // counts are compared.
  std::vector<Rect> children;  // frames, relative to the element
  // This matters only to cases with vw() sizes. At 400 wide, vw(0.62) is 248 and stays below the
  // maximum of 340; at 1100 it would be 682, so the maximum decides.
  Size viewport{1000, 800};
};

// It holds no state; the class exists to tie the table to the test body.
class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, SizesAndPlaces) {
  const LayoutCase& c = GetParam();
  Element e = c.build();
  // The null shaper is enough because no case in the table contains text. The element is laid out
  // in place: its children's frames are read from the same tree afterwards.
  const Size size = layoutElement(e, c.constraints, {kUnbounded, kUnbounded}, c.viewport, nullptr);
  EXPECT_DOUBLE_EQ(size.width, c.size.width);
  EXPECT_DOUBLE_EQ(size.height, c.size.height);
  // This must stop the test when the counts differ, because the loop indexes the element's
  // children by the length of the expected list.
  ASSERT_EQ(e.children().size(), c.children.size());
  for (std::size_t i = 0; i < c.children.size(); ++i) {
    const Rect f = e.children()[i].placed().frame;
    EXPECT_DOUBLE_EQ(f.x, c.children[i].x) << "child " << i;
    EXPECT_DOUBLE_EQ(f.y, c.children[i].y) << "child " << i;
    EXPECT_DOUBLE_EQ(f.width, c.children[i].width) << "child " << i;
    EXPECT_DOUBLE_EQ(f.height, c.children[i].height) << "child " << i;
  }
}

// Least and greatest width, then least and greatest height. With minimums of 0 an element may be
// as small as its contents, so a size of 500 would mean that it wrongly filled the room.
const Constraints kRoom{0, 500, 0, 500};

INSTANTIATE_TEST_SUITE_P(
    Boxes, Layout,
    ::testing::Values(
        LayoutCase{"columnStacksWithGapAndPadding",
                   [] { return column(block(100, 20), block(50, 30)).gap(10).padding(5).align(Align::Start); },
                   kRoom, {110, 70}, {{5, 5, 100, 20}, {5, 35, 50, 30}}},
        LayoutCase{"columnStretchesAutoWidths",
                   [] { return column(Element().height(20), block(50, 30)).width(200).padding(10); },
                   kRoom, {200, 70}, {{10, 10, 180, 20}, {10, 30, 50, 30}}},
        LayoutCase{"borderIsInsideTheSize",
                   [] { return column(Element().height(20)).width(200).padding(10).border(3, Color::white()); },
                   kRoom, {200, 46}, {{13, 13, 174, 20}}},
        LayoutCase{"columnCentresAcross",
                   [] { return column(block(50, 10), block(120, 10)).width(200).align(Align::Center); },
                   kRoom, {200, 20}, {{75, 0, 50, 10}, {40, 10, 120, 10}}},
        LayoutCase{"rowSharesTheFreeRoomByGrowth",
                   [] { return row(block(50, 10), Element().height(10).grow(1), Element().minWidth(20).height(10).grow(3)).width(300); },
                   kRoom, {300, 10}, {{0, 0, 50, 10}, {50, 0, 57.5, 10}, {107.5, 0, 192.5, 10}}},
        LayoutCase{"rowJustifiesToTheEnd",
                   [] { return row(block(50, 10), block(30, 10)).width(200).gap(10).justify(Justify::End); },
                   kRoom, {200, 10}, {{110, 0, 50, 10}, {170, 0, 30, 10}}},
        LayoutCase{"rowSpacesBetween",
                   [] { return row(block(50, 10), block(30, 10), block(20, 10)).width(200).justify(Justify::SpaceBetween); },
                   kRoom, {200, 10}, {{0, 0, 50, 10}, {100, 0, 30, 10}, {180, 0, 20, 10}}},
        LayoutCase{"rowAlignsAcross",
                   [] { return row(block(10, 10), block(10, 40), block(10, 20)).align(Align::End); },
                   kRoom, {30, 40}, {{0, 30, 10, 10}, {10, 0, 10, 40}, {20, 20, 10, 20}}},
        LayoutCase{"rowStretchesAcross",
                   [] { return row(Element().width(10), block(10, 40)).align(Align::Stretch); },
                   kRoom, {20, 40}, {{0, 0, 10, 40}, {10, 0, 10, 40}}},
        LayoutCase{"rowHugsItsContentWhenLoose",
                   [] { return row(block(40, 10), Element().height(10).grow(1)).gap(6); },
                   kRoom, {46, 10}, {{0, 0, 40, 10}, {46, 0, 0, 10}}},
        LayoutCase{"marginsKeepRoomAround",
                   [] { return column(block(50, 10).margin(4, 8)).align(Align::Start); },
                   kRoom, {66, 18}, {{8, 4, 50, 10}}},
        LayoutCase{"chipsWrapOntoCentredLines",
                   [] { return wrapRow(block(100, 20), block(100, 20), block(100, 20)).width(250).gap(10).justify(Justify::Center); },
                   kRoom, {250, 50}, {{20, 0, 100, 20}, {130, 0, 100, 20}, {75, 30, 100, 20}}},
        LayoutCase{"gridOfFixedColumnsStretchesRows",
                   [] { return grid(2).addAll({Element().minHeight(30), Element().minHeight(50), Element().minHeight(20)}).width(210).gap(10); },
                   kRoom, {210, 80}, {{0, 0, 100, 50}, {110, 0, 100, 50}, {0, 60, 100, 20}}},
        LayoutCase{"gridFitsAsManyColumnsAsItCan",
                   [] { return gridFit(118).addAll({block(1, 10), block(1, 10), block(1, 10), block(1, 10)}).gap(8); },
                   {0, 400, 0, 500}, {400, 28},
                   {{0, 0, 128, 10}, {136, 0, 128, 10}, {272, 0, 128, 10}, {0, 18, 128, 10}}},
        LayoutCase{"gridCellsSpanColumns",
                   [] {
                     // Four columns with three gaps of 10 in 430 leave (430 - 30) / 4 = 100 for
                     // each. The six plain cells fill the first line and half of the second.
                     std::vector<Element> days(6, Element().height(10));
                     // The wide cell starts in the third column, at 220, and covers two columns
                     // and the gap between them: 100 + 10 + 100 = 210.
                     days.push_back(Element().height(10).span(2));
                     return grid(4, std::move(days)).gap(10);
                   },
                   {0, 430, 0, 500}, {430, 30},
                   {{0, 0, 100, 10}, {110, 0, 100, 10}, {220, 0, 100, 10}, {330, 0, 100, 10},
                    {0, 20, 100, 10}, {110, 20, 100, 10}, {220, 20, 210, 10}}},
        LayoutCase{"stackCentresItsChildren",
                   [] { return stack(block(50, 20), block(200, 100)); },
                   kRoom, {200, 100}, {{75, 40, 50, 20}, {0, 0, 200, 100}}},
        LayoutCase{"badgeReachesOutOfTheCorner",
                   [] { return stack(Element().minWidth(24).height(24).anchors(Anchors::topRight(-4, -4))).size(62, 62); },
                   kRoom, {62, 62}, {{42, -4, 24, 24}}},
        LayoutCase{"shareOfTheParentsContent",
                   [] { return column(Element().width(share(0.5)).height(5)).width(300).padding(10).align(Align::Start); },
                   kRoom, {300, 25}, {{10, 10, 140, 5}}},
        LayoutCase{"smallerOfViewportShareAndMaximum",
                   [] { return Element().width(vw(0.62)).maxWidth(340).height(1); },
                   {0, 2000, 0, 500}, {248, 1}, {}, {400, 800}},
        LayoutCase{"viewportShareCapped",
                   [] { return Element().width(vw(0.62)).maxWidth(340).height(1); },
                   {0, 2000, 0, 500}, {340, 1}, {}, {1100, 800}},
        LayoutCase{"viewportLessAMargin",
                   [] { return Element().width(620).maxWidth(vw(1) - px(24)).height(1); },
                   {0, 2000, 0, 500}, {336, 1}, {}, {360, 520}},
        LayoutCase{"constraintsWinOverTheWidth",
                   [] { return Element().width(380).height(10); },
                   {0, 300, 0, 500}, {300, 10}, {}},
        LayoutCase{"aMinimumWinsOverAMaximum",
                   [] { return Element().minWidth(200).maxWidth(100).height(10); },
                   kRoom, {200, 10}, {}},
        LayoutCase{"aspectMakesSharedPictureBoxesSquare",
                   [] { return row(Element().width(0).grow(1).aspect(1), Element().width(0).grow(1).aspect(1)).width(210).gap(10); },
                   kRoom, {210, 100}, {{0, 0, 100, 100}, {110, 0, 100, 100}}},
        LayoutCase{"aspectKeepsWidthOverHeight",
                   [] { return column(Element().width(120).aspect(2)).align(Align::Start); },
                   kRoom, {120, 60}, {{0, 0, 120, 60}}},
        LayoutCase{"scrollerKeepsItsContentsHeight",
                   [] { return column(block(10, 60), block(10, 60), block(10, 60)).scroll().maxHeight(100).align(Align::Start); },
                   kRoom, {10, 100}, {{0, 0, 10, 60}, {0, 60, 10, 60}, {0, 120, 10, 60}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutTree, FillsTheViewportAndGivesStableIds) {
  // The middle block has a key and its neighbours have none, so one tree shows both kinds of id.
  auto build = [] { return column(block(10, 10), block(10, 10).key("b"), block(10, 10)); };
  // a and b are equal trees laid out in different viewports; c lacks the first block, so "b" moves
  // from second to first place.
  Element a = build(), b = build(), c = column(block(10, 10).key("b"), block(10, 10));
  // All three calls pass the same last argument, 7, so the ids compared below differ only through
  // the trees themselves.
  layoutTree(a, {320, 200}, nullptr, 7);
  layoutTree(b, {500, 300}, nullptr, 7);
  layoutTree(c, {320, 200}, nullptr, 7);
  EXPECT_EQ(a.placed().frame, (Rect{0, 0, 320, 200}));
  // The size of the viewport has no part in an id.
  EXPECT_EQ(a.children()[1].placed().id, b.children()[1].placed().id);
  EXPECT_EQ(a.children()[2].placed().id, b.children()[2].placed().id);
  // Two siblings that look the same and have no key still get different ids.
  EXPECT_NE(a.children()[0].placed().id, a.children()[2].placed().id);
  // A keyed element keeps its id wherever it stands among its siblings.
  EXPECT_EQ(a.children()[1].placed().id, c.children()[0].placed().id);
  // The root does not scroll, and its content height stays 0.
  EXPECT_EQ(a.placed().contentHeight, 0);
}

TEST(LayoutTree, ScrollersOfEveryFlowRecordTheHeightOfTheirContents) {
  // Six blocks of 40 by 60, made anew for each case because the elements are moved into their
  // scroller.
  auto blocks = [] {
    std::vector<Element> v;
    for (int i = 0; i < 6; ++i)
      v.push_back(block(40, 60));
    return v;
  };
  struct Case {
    const char* name;
    Element scroller;
    double content;
  };
  // The column has six rows and five gaps, 380. Grid and wrapped row put two blocks on a line, so
  // three rows and two gaps make 188. The wrapped row's 94 less 5 of padding on each side leaves
  // 84, just enough for 40 + 4 + 40.
  Case cases[] = {
      {"column", column().addAll(blocks()).gap(4), 60 * 6 + 4 * 5},
      {"grid", grid(2, blocks()).gap(4), 60 * 3 + 4 * 2},
      {"wrap", wrapRow().addAll(blocks()).gap(4).width(94), 60 * 3 + 4 * 2},  // 84 inside
  };
  // The loop takes a non-const reference because the scroller is moved out of its case.
  for (Case& c : cases) {
    Element e =
        column(std::move(c.scroller).scroll().maxHeight(100).padding(5)).align(Align::Start);
    layoutTree(e, {300, 300}, nullptr);
    const Placement& p = e.children()[0].placed();
    // The frame stops at the maximum of 100, while the content height keeps the full length, with
    // 5 of padding above and below: 390 for the column, 198 for the others. The difference is how
    // far a scroller can go.
    EXPECT_DOUBLE_EQ(p.frame.height, 100) << c.name;
    EXPECT_DOUBLE_EQ(p.contentHeight, c.content + 10) << c.name;
  }
}

TEST(LayoutTree, ExtentTakesInShadowsAndChildrenOutside) {
  Element e = stack(Element().size(24, 24).anchors(Anchors::topRight(-4, -4)))
                  .size(62, 62)
                  .shadow(Shadow::drop(0, 10, 20, Color::black()));
  layoutElement(e, kRoom, {500, 500}, {500, 500}, nullptr);
  const Rect x = e.placed().extent;
  // The shadow reaches 20 px beyond the box on every side and is moved down by 10. That gives -20
  // and 62 + 20 = 82 across, and 10 - 20 = -10 at the top.
  EXPECT_DOUBLE_EQ(x.x, -20);
  EXPECT_DOUBLE_EQ(x.y, -10);  // the badge reaches 4 px above, the shadow 10 px
  EXPECT_DOUBLE_EQ(x.right(), 82);
  EXPECT_DOUBLE_EQ(x.bottom(), 62 + 10 + 20);
}

TEST(LayoutTree, InvertedConstraintsAreAFaultAndTheMinimumWinsInRelease) {
  Element e = Element().size(30, 30);
  // Declared outside the macro so that the value assigned within it can be checked afterwards.
  Size size;
  // The least width of 80 is above the greatest of 40. With assertions on, the call has to report
  // this; without them it goes on and returns 80, while the height of 30 fits its limits and
  // stays.
  EXPECT_ASSERTION(size = layoutElement(e, {80, 40, 0, 500}, {500, 500}, {500, 500}, nullptr),
                   "minimum is not above their maximum");
  if (!kAssertionsOn) {
    EXPECT_EQ(size, (Size{80, 30}));
  }
}

TEST(TextLayout, WrapsToTheWidthAndCentresLines) {
  Toolkit& kit = testing::kit();
  const std::string line =
      "A gift every day you play. Day 7 is the big one, then the week starts again.";
  // The three elements share one string and one font size, so only the room and the wrapping can
  // make their results differ.
  Element wide = text(line).fontSize(15);
  Element narrow = text(line).fontSize(15).textAlign(TextAlign::Center);
  Element single = text(line).fontSize(15).wrap(TextWrap::None);
  layoutElement(wide, {0, 2000, 0, 2000}, {2000, 2000}, {2000, 2000}, &kit.shaper());
  layoutElement(narrow, {0, 200, 0, 2000}, {200, 2000}, {2000, 2000}, &kit.shaper());
  layoutElement(single, {0, 200, 0, 2000}, {200, 2000}, {2000, 2000}, &kit.shaper());
  EXPECT_EQ(wide.placed().shaped.lineCount(), 1);
  // The exact number of lines depends on the font's widths, so the test asks only for more than
  // two. That is also why the height must be over twice that of the single line.
  EXPECT_GT(narrow.placed().shaped.lineCount(), 2);
  EXPECT_LE(narrow.placed().frame.width, 200);
  EXPECT_GT(narrow.placed().frame.height, 2 * wide.placed().frame.height);
  EXPECT_TRUE(narrow.placed().shaped.paragraphAligned());
  EXPECT_EQ(single.placed().shaped.lineCount(), 1);
  EXPECT_DOUBLE_EQ(single.placed().frame.width, 200);  // one line, cut to the room
}

TEST(TextLayout, CentresOneLineInAWiderBox) {
  Toolkit& kit = testing::kit();
  // Size and weight are set on the stack, not on the text, so the label can only get them by
  // inheritance.
  Element button = stack(text("Play")).size(200, 62).fontSize(22).bold();
  layoutElement(button, kRoom, {500, 500}, {500, 500}, &kit.shaper());
  const Element& label = button.children()[0];
  // From here on `text` is this size and hides the text() function, so elements have to be built
  // before this line.
  const Size text = label.placed().shaped.size();
  // A label with no width would also be centred, so this first makes sure that something was
  // really shaped.
  EXPECT_GT(text.width, 20);
  // The middle of the 200 by 62 button is at (100, 31).
  EXPECT_NEAR(label.placed().frame.x + label.placed().frame.width / 2, 100, 1e-9);
  EXPECT_NEAR(label.placed().frame.y + label.placed().frame.height / 2, 31, 1e-9);
  // Text fills its own box and inherits the size and weight of its parents.
  EXPECT_EQ(label.placed().text.size, 22);
  EXPECT_EQ(label.placed().text.weight, 700);
}

// Text that names no colour takes the window's text colour, #f4f7ff, not plain white.
TEST(TextLayout, TextWithoutAColourTakesTheWindowsTextColour) {
  Toolkit& kit = testing::kit();
  // Three sources of colour in one tree: none given, the text's own, and one taken from the column
  // around it.
  Element card = column(text("Plain"), text("Gold").color("#ffd23a"_rgb),
                        column(text("Inner")).color(Color::white()));
  layoutElement(card, kRoom, {500, 500}, {500, 500}, &kit.shaper());
  EXPECT_EQ(card.children()[0].placed().text.color, "#f4f7ff"_rgb);
  EXPECT_EQ(card.children()[1].placed().text.color, "#ffd23a"_rgb);
  EXPECT_EQ(card.children()[2].children()[0].placed().text.color, Color::white());
}

TEST(TextLayout, UpperCaseAndSpacingWiden) {
  Toolkit& kit = testing::kit();
  Element plain = text("more brenvo games").fontSize(13);
  Element caps = text("more brenvo games").fontSize(13).upperCase().letterSpacing(1.5);
  layoutElement(plain, kRoom, {500, 500}, {500, 500}, &kit.shaper());
  layoutElement(caps, kRoom, {500, 500}, {500, 500}, &kit.shaper());
  // The string has 17 characters, so a spacing of 1.5 adds about 25.5 px. Allowing 2 px less
  // leaves room for rounding, or for no spacing after the last letter.
  EXPECT_GT(caps.placed().frame.width, plain.placed().frame.width + 17 * 1.5 - 2);
  EXPECT_EQ(caps.text(), "more brenvo games");  // the text itself stays as written
}

TEST(TextLayout, DataIsNeverReadAsMarkup) {
  Toolkit& kit = testing::kit();
  // Read as markup, the names would lose their tags or fail to parse at the bare "&". The last one
  // would shrink from 27 characters to a single x in a huge size.
  for (const char* name : {"<b>Winter</b>", "Fire & Ice", "<span size='99999'>x</span>"}) {
    Element shown = text(name).fontSize(17);
    layoutElement(shown, kRoom, {500, 500}, {500, 500}, &kit.shaper());
    // The yardstick is a string of as many x's. Letters differ in width, so half of its width is
    // enough to pass, but one x out of 27 would fall far short.
    Element plain = text(std::string(std::strlen(name), 'x')).fontSize(17);
    layoutElement(plain, kRoom, {500, 500}, {500, 500}, &kit.shaper());
    // Every character is shown: about as wide as as many letters, one line of normal height.
    EXPECT_GT(shown.placed().frame.width, plain.placed().frame.width * 0.5) << name;
    EXPECT_EQ(shown.placed().shaped.lineCount(), 1) << name;
    // At a font size of 17 one line stays below 30 px, so this catches a size taken from the data.
    EXPECT_LT(shown.placed().frame.height, 30) << name;
  }
  // Malformed UTF-8 from outside is mended, not refused.
  Element broken = text("Sea\xffson");
  // The byte 0xff cannot occur in UTF-8. The escape in the string ends before "s", which is no hex
  // digit, so exactly one bad byte stands between "Sea" and "son". A width above 20 shows that the
  // rest was still shaped.
  layoutElement(broken, kRoom, {500, 500}, {500, 500}, &kit.shaper());
  EXPECT_GT(broken.placed().frame.width, 20);
}

}  // namespace
}  // namespace pellora::ui
