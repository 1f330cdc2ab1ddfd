#include "platform/native/native_window.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {

#if defined(_WIN32)

namespace {

HICON programIcon(int metric) {
  const int side = iconSide(GetSystemMetrics(metric));
  // Shared: the system owns icons loaded from resources and frees them with the program.
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON, side,
                                       side, LR_DEFAULTCOLOR | LR_SHARED));
}

}  // namespace

bool setProgramIcon(void* window) {
  const auto hwnd = static_cast<HWND>(window);
  if (hwnd == nullptr) return false;
  HICON taskBar = programIcon(SM_CXICON);
  HICON titleBar = programIcon(SM_CXSMICON);
  if (taskBar == nullptr || titleBar == nullptr) return false;
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(taskBar));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(titleBar));
  return true;
}

std::optional<double> windowDpiScale(void* window) {
  const auto hwnd = static_cast<HWND>(window);
  if (hwnd == nullptr) return std::nullopt;
  // GetDpiForWindow came with Windows 10 (1607): looked up, so the program still starts on
  // older systems, which get the screen's DPI.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  UINT dpi = dpiForWindow != nullptr ? dpiForWindow(hwnd) : 0;
  if (dpi == 0) {
    if (HDC dc = GetDC(hwnd)) {
      dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSX));
      ReleaseDC(hwnd, dc);
    }
  }
  if (dpi == 0) return std::nullopt;
  return dpi / 96.0;
}

#else

bool setProgramIcon(void*) {
  return false;
}

std::optional<double> windowDpiScale(void*) {
  return std::nullopt;
}

#endif

}  // namespace pellora
