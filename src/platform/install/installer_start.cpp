/*
 * Builds an installer's command line and has shellOpen start it. startInstaller picks the file to
 * run and its fixed switches by type, then appends the running program's own arguments, requoted
 * by quotedArgument. Outside Windows it only returns the refusal text.
 */
#include "platform/install/installer_start.h"

#include "platform/files/utf8_path.h"
#include "platform/launch/system_shell.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first
#include <shellapi.h>

#include <vector>
#endif

namespace pellora {

#ifdef _WIN32

namespace {

// One argument quoted the way CommandLineToArgvW reads it back.
std::wstring quotedArgument(const std::wstring& arg) {
  // An empty argument needs quotes too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes escape only before a quote: one backslash and a quote become three backslashes
    // and a quote (1 * 2 + 1), while before other characters the run is copied as it is.
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  // A run at the end is doubled, or its last backslash would escape the closing quote.
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

// The program's own arguments, each quoted, each after a space.
std::wstring ownArguments() {
  std::wstring out;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return out;
  for (int i = 1; i < count; ++i)
    out += L" " + quotedArgument(args[i]);
  LocalFree(args);
  return out;
}

std::filesystem::path systemFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  const UINT n = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  // A count as large as the buffer is the size needed, not a length written, so it counts as
  // failure like 0.
  if (n == 0 || n >= buffer.size()) return L"C:\\Windows\\System32";
  return std::wstring(buffer.data(), n);
}

}  // namespace

std::string startInstaller(const std::filesystem::path& installer, InstallerType type) {
  std::filesystem::path file;
  std::wstring parameters;
  if (type == InstallerType::package) {
    file = systemFolder() / L"msiexec.exe";
    parameters = L"/i " + quotedArgument(installer.wstring()) +
                 L" /passive /promptrestart AUTOLAUNCHAPP=True";
  } else {
    file = installer;
    parameters = L"/P /UPDATE";
  }
  parameters += ownArguments();
  // Through a path only to reach UTF-8: the text is taken as it is.
  const std::string why =
      shellOpen(utf8FromPath(file), utf8FromPath(std::filesystem::path(parameters)));
  if (why.empty()) return {};
  return "the installer could not be started: " + why;
}

#else

std::string startInstaller(const std::filesystem::path&, InstallerType) {
  return std::string(kInstallUnsupported);
}

#endif

}  // namespace pellora
