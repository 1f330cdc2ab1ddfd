// The window's icon and DPI as the system gives them. On Windows a plain window of the test's
// own stands for the game's: the test program carries the same icon resource as pellora.exe.
#include "platform/native/native_window.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {
namespace {

TEST(ProgramIcon, ASystemThatReportsNoSizeGetsThirtyTwo) {
  struct Case {
    int reported, side;
  };
  for (const Case c : {Case{-1, 32}, Case{0, 32}, Case{1, 1}, Case{16, 16}, Case{48, 48}})
    EXPECT_EQ(iconSide(c.reported), c.side) << c.reported;
}

#if defined(_WIN32)

// A window of the test's own, destroyed with the object.
class PlainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message-only: it needs no display, so the test runs where there is none.
    window_ = CreateWindowExW(0, L"STATIC", L"pellora", 0, 0, 0, 320, 200, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }

  // The side of the window's icon of `which` kind; 0 when it has none.
  [[nodiscard]] int iconSideOf(WPARAM which) const {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, which, 0));
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
  }

  HWND window_ = nullptr;
};

TEST_F(PlainWindow, TakesTheProgramsIconAtTheSystemsTwoSizes) {
  ASSERT_EQ(iconSideOf(ICON_BIG), 0) << "a plain window starts without an icon";
  ASSERT_TRUE(setProgramIcon(window_));
  EXPECT_EQ(iconSideOf(ICON_BIG), iconSide(GetSystemMetrics(SM_CXICON)));
  EXPECT_EQ(iconSideOf(ICON_SMALL), iconSide(GetSystemMetrics(SM_CXSMICON)));
}

// The manifest's code page: the narrow calls of the C libraries (FreeType's and fontconfig's
// file opening) take UTF-8 in a program that carries it (Windows 10 1903 and later, wine).
TEST(ProgramManifest, MakesUtf8TheCodePageOfTheNarrowCalls) {
  EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
}

TEST_F(PlainWindow, ItsScaleIsTheDpiOverNinetySix) {
  // With one monitor, the window's DPI is the screen's.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(windowDpiScale(window_), dpi / 96.0);
  EXPECT_EQ(windowDpiScale(nullptr), std::nullopt);
}

#else

TEST(ProgramIcon, NothingIsKnownOfTheWindowHere) {
  int window = 0;
  EXPECT_FALSE(setProgramIcon(&window));
  EXPECT_EQ(windowDpiScale(&window), std::nullopt);
}

#endif

}  // namespace
}  // namespace pellora
