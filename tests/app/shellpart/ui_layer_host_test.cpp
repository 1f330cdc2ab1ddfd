/*
 * Checks how the window's events are turned into the events the panels take. A call to toUiEvent
 * gives one toolkit event or nothing, so the test looks first at what is dropped, then at which
 * alternative comes back and what it carries.
 */
#include "app/shellpart/ui_layer_host.h"

#include <gtest/gtest.h>

namespace pellora::app {
namespace {

TEST(UiLayerHost, WindowEventsBecomeToolkitEvents) {
  // Presses of other buttons and window-only events do not reach the panels.
  EXPECT_FALSE(toUiEvent(PointerDown{10, 20, 2}));
  EXPECT_FALSE(toUiEvent(PointerUp{10, 20, 1}));
  EXPECT_FALSE(toUiEvent(Resized{800, 600}));
  EXPECT_FALSE(toUiEvent(KeyUp{"a"}));

  const auto down = toUiEvent(PointerDown{10, 20, 0});
  // ASSERT ends the test here, since the next line cannot read an empty result or another
  // alternative.
  ASSERT_TRUE(down && std::holds_alternative<ui::PointerDown>(*down));
  EXPECT_EQ(std::get<ui::PointerDown>(*down).at, (gfx::Point{10, 20}));

  const auto wheel = toUiEvent(Wheel{5, 6, 0, 100});
  ASSERT_TRUE(wheel && std::holds_alternative<ui::WheelTurn>(*wheel));
  EXPECT_EQ(std::get<ui::WheelTurn>(*wheel).dy, 100);

  // Select all, copy and paste need the modifiers.
  const auto paste = toUiEvent(KeyDown{"v", false, true, false});
  ASSERT_TRUE(paste && std::holds_alternative<ui::KeyPress>(*paste));
  EXPECT_EQ(std::get<ui::KeyPress>(*paste).key, "v");
  EXPECT_TRUE(std::get<ui::KeyPress>(*paste).ctrl);
  EXPECT_FALSE(std::get<ui::KeyPress>(*paste).shift);

  // The two bytes are one letter in UTF-8 and must come through unsplit.
  const auto typed = toUiEvent(TextInput{"\xC3\xA9"});
  ASSERT_TRUE(typed && std::holds_alternative<ui::TextEntry>(*typed));
  EXPECT_EQ(std::get<ui::TextEntry>(*typed).text, "\xC3\xA9");
}

}  // namespace
}  // namespace pellora::app
