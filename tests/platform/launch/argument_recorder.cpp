// A stand-in for a program the system shell starts (an installer, a browser): it writes the
// arguments it was given, one a line in UTF-8, to a file beside itself named after it with
// ".args" added, and ends. The file appears whole (written aside, then renamed).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first
#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string out(static_cast<std::size_t>(bytes - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

int main() {  // the arguments are read in UTF-16 from the system, not from main's
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return 1;
  std::string text;
  for (int i = 1; i < count; ++i)
    text += utf8(args[i]) + "\n";
  LocalFree(args);

  std::wstring self(32768, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  const std::wstring aside = self + L".args.part", done = self + L".args";
  HANDLE file = CreateFileW(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != text.size()) return 1;
  return MoveFileExW(aside.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
