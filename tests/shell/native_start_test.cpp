/*
 * Checks what the native window is given at the start: its title, sizes and colour from the app
 * context, and its icon from the embedded assets. The icon test unpacks each 32-bit pixel, with
 * alpha in the top byte, and judges the picture by its mix of alphas.
 */
#include "shell/native_start.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/services/app_context.h"

namespace pellora::app {
namespace {

TEST(NativeStart, TheWindowSpecComesFromTheContext) {
  const WindowSpec wanted = windowSpec(makeAppContext());
  EXPECT_EQ(wanted.title, "pellora");
  EXPECT_EQ(wanted.width, 1100);
  EXPECT_EQ(wanted.height, 800);
  EXPECT_EQ(wanted.minWidth, 360);
  EXPECT_EQ(wanted.minHeight, 520);
  EXPECT_EQ(wanted.background, 0x131824u);
  EXPECT_TRUE(wanted.resizable);
}

TEST(NativeStart, TheIconIsTheEmbeddedPictureWithStraightAlpha) {
  const std::optional<IconImage> icon = programIcon(embeddedAssets());
  ASSERT_TRUE(icon) << "the art puts the program's icons in the store";
  EXPECT_EQ(icon->width, 64);
  EXPECT_EQ(icon->height, 64);
  ASSERT_EQ(icon->pixels.size(), 64u * 64u);
  int opaque = 0, clear = 0;
  for (std::uint32_t p : icon->pixels) {
    const std::uint32_t a = p >> 24;
    opaque += a == 255;
    clear += a == 0;
  }
  EXPECT_GT(opaque, 64 * 64 / 4) << "mostly drawn";
  // Fewer than all 4096 pixels are fully opaque or fully clear, so at least one lies between.
  EXPECT_LT(opaque + clear, 64 * 64) << "with soft edges";
  // Straight alpha: a half-clear pixel keeps its full colour, so some channel exceeds its alpha.
  const auto soft = std::find_if(icon->pixels.begin(), icon->pixels.end(), [](std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    // Premultiplied channels cannot exceed their alpha: red 200 at alpha 64 is possible only with
    // straight alpha.
    return a > 0 && a < 128 && ((p >> 16 & 0xFF) > a || (p >> 8 & 0xFF) > a || (p & 0xFF) > a);
  });
  EXPECT_NE(soft, icon->pixels.end()) << "edge pixels are not premultiplied";
}

TEST(NativeStart, NoIconWhileTheStoreHasNone) {
  EXPECT_FALSE(programIcon(AssetStore{}));
}

}  // namespace
}  // namespace pellora::app
