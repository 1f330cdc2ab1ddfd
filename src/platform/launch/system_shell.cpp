#include "platform/launch/system_shell.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first
#include <objbase.h>
#include <shellapi.h>

#include <optional>
#endif

namespace pellora {

#if defined(_WIN32)

namespace {

// UTF-8 as UTF-16; none when it is not valid UTF-8 (or holds a NUL, which would cut it short).
std::optional<std::wstring> wide(std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), n);
  return out;
}

// The system's own words for `error`, in UTF-8, with its number.
std::string systemError(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                            words.back() == L' ' || words.back() == L'.')) {
    words.pop_back();
  }
  std::string out;
  if (!words.empty()) {
    const int size = static_cast<int>(words.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, words.data(), size, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
    if (bytes > 0) {
      WideCharToMultiByte(CP_UTF8, 0, words.data(), size, out.data(), bytes, nullptr, nullptr);
    }
    out += " ";
  }
  return out + "(system error " + std::to_string(static_cast<unsigned long>(error)) + ")";
}

// COM on this thread for as long as it lives, as the shell's extensions may need it; a thread
// that already has it keeps it as it was.
class ComOnThread {
 public:
  ComOnThread()
      : started_(
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComOnThread() {
    if (started_) CoUninitialize();
  }
  ComOnThread(const ComOnThread&) = delete;
  ComOnThread& operator=(const ComOnThread&) = delete;

 private:
  bool started_;
};

}  // namespace

std::string shellOpen(std::string_view target, std::string_view parameters) {
  const std::optional<std::wstring> file = wide(target);
  const std::optional<std::wstring> arguments = wide(parameters);
  if (!file || file->empty() || !arguments) return "the name is not valid text";
  const ComOnThread com;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No dialog of the system's own on failure; wait for the start itself (not the program) to
  // be done before returning, since no message loop of ours serves the shell's helpers.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = file->c_str();
  info.lpParameters = arguments->empty() ? nullptr : arguments->c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) return {};
  return systemError(GetLastError());
}

#else

std::string shellOpen(std::string_view, std::string_view) {
  return std::string(kShellUnsupported);
}

#endif

}  // namespace pellora
