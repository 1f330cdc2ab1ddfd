/*
 * Asks Windows for the user's thousands separator and converts it from UTF-16 to UTF-8; other
 * systems give none.
 */
#include "platform/locale/number_format.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace pellora {

#if defined(_WIN32)
std::optional<std::string> systemThousandsSeparator() {
  wchar_t wide[8] = {};  // LOCALE_STHOUSAND holds at most four characters and the end
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, wide, 8);
  // The length counts the closing zero: 0 is a failure, 1 an empty separator, and "," gives 2, of
  // which 1 is converted.
  if (length <= 1) return std::nullopt;
  char utf8[32] = {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide, length - 1, utf8, sizeof utf8, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  return std::string(utf8, static_cast<std::size_t>(bytes));
}
#else
std::optional<std::string> systemThousandsSeparator() {
  return std::nullopt;
}
#endif

}  // namespace pellora
